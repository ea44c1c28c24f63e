/*
 * Fills a script state with the bindings of this layer and of the world layer, which is bound
 * first. One registrar then walks a nested tree: an outer module encloses four named ones, and
 * each class or enum lands in the module open at that moment. Each BeginModule therefore needs its
 * matching EndModule, in reverse order.
 */
#include "scripthost/ScriptHostScriptBindings.h"

#include "engine/script/LuaRegistrar.h"
#include "scripthost/BrixFramework_LuaComponentWrap.h"
#include "scripthost/GameSettingHelperWrap.h"
#include "scripthost/HardwareInformationWrap.h"
#include "scripthost/LuaEngine_LuaHelperWrap.h"
#include "scripthost/LuaEngine_UtilWrap.h"
#include "scripthost/QualityProfileIdWrap.h"
#include "scripthost/Quernkit_LuaModuleWrap.h"
#include "world/WorldScriptBindings.h"

namespace Quern {

void ScriptHostScriptBindings::Bind(Engine::LuaState& state) {
    WorldScriptBindings::Bind(state);
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("Engine");
    GameSettingHelperWrap::Register(r);
    QualityProfileIdWrap::Register(r);
    HardwareInformationWrap::Register(r);
    r.EndModule();
    r.BeginModule("BrixFramework");
    BrixFramework_LuaComponentWrap::Register(r);
    r.EndModule();
    r.BeginModule("LuaEngine");
    LuaEngine_UtilWrap::Register(r);
    LuaEngine_LuaHelperWrap::Register(r);
    r.EndModule();
    r.BeginModule("Quernkit");
    Quernkit_LuaModuleWrap::Register(r);
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
