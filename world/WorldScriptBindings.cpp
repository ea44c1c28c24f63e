/*
 * Fills one script state with the world classes and also sets up type data that is not tied to
 * that state. Control runs straight through a single method: the entity bindings go first, then
 * component fields and a control-type entry, then the wrappers. A single registrar carries the
 * current module from call to call, so a wrapper's position between the begin and end calls
 * decides where its class lands.
 */
#include "world/WorldScriptBindings.h"

#include "engine/core/ComponentType.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityScriptBindings.h"
#include "foundation/DelegateFactory.h"
#include "ui/UITypeDef.h"
#include "world/BrixFramework_AOIWrap.h"
#include "world/BrixFramework_DayNightSystemWrap.h"
#include "world/BrixFramework_SceneConfigWrap.h"
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap.h"
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap.h"
#include "world/BrixFramework_TriggerSystemWrap.h"
#include "world/DayNightChangedEvent.h"
#include "world/DynamicWorld/BrixFramework_DynamicWorld_DynamicLoaderWrap.h"
#include "world/GamePlay_DiceRollerMgrWrap.h"
#include "world/GamePlay_DiceRollerWrap.h"
#include "world/GamePlay_WordPuzzleLogicWrap.h"
#include "world/Quern_Movie_MovieFactoryWrap.h"
#include "world/SceneAnimationMgrWrap.h"
#include "world/Weather/BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap.h"
#include "world/Weather/BrixFramework_Weather_WeatherSystemWrap.h"
#include "world/WordPuzzleLogic.h"
#include "world/WorldComponentFields.h"

namespace Quern {

void WorldScriptBindings::Bind(Engine::LuaState& state) {
    EntityScriptBindings::Bind(state);
    WorldComponentFields::Register();
    // The table is reached without the state, so binding another state stores the same type
    // pointer in entry 22 again.
    UITypeDef::ControlType()[22] = &Engine::ComponentType::Of<GamePlay::WordPuzzleLogic>();
    Engine::LuaRegistrar r(state);
    // Outermost level, held open until the last EndModule; eight begins must be matched by eight
    // ends.
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_DayNightSystemWrap::Register(r);
    BrixFramework_AOIWrap::Register(r);
    BrixFramework_TriggerSystemWrap::Register(r);
    BrixFramework_SceneConfigWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap::Register(r);
    BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap::Register(r);
    // Must run while BrixFramework is the open module. The template argument fixes the handler
    // shape: one int in, nothing returned.
    r.ModuleFunction("DayNightChangedEvent", &DelegateFactory::Construct<void(int)>);
    // Opened before BrixFramework is closed, so it nests as BrixFramework.DynamicWorld; Weather
    // below does the same.
    r.BeginModule("DynamicWorld");
    BrixFramework_DynamicWorld_DynamicLoaderWrap::Register(r);
    r.EndModule();
    r.BeginModule("Weather");
    BrixFramework_Weather_WeatherSystemWrap::Register(r);
    r.EndModule();
    r.EndModule();
    r.BeginModule("Quern");
    r.BeginModule("Movie");
    Quern_Movie_MovieFactoryWrap::Register(r);
    r.EndModule();
    r.EndModule();
    // Quern and Movie are both closed by now, so System is a sibling of BrixFramework, not a child
    // of Quern.
    r.BeginModule("System");
    SceneAnimationMgrWrap::Register(r);
    r.EndModule();
    r.BeginModule("GamePlay");
    GamePlay_WordPuzzleLogicWrap::Register(r);
    GamePlay_DiceRollerWrap::Register(r);
    GamePlay_DiceRollerMgrWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
