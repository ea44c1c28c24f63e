/*
 * Makes the entity classes reachable from Lua. One call binds the touch layer first, then
 * registers component fields and one delegate type, and last passes a single registrar to the
 * wrappers. The registrar carries the state between them: a wrapper is called while the module
 * meant for its class is open, so the BeginModule and EndModule calls must stay nested and
 * balanced.
 */
#include "entity/EntityScriptBindings.h"

#include "engine/assets/AnimationClip.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/AnimationFactory.h"
#include "entity/BrixFramework_BattleAuxWrap.h"
#include "entity/BrixFramework_CharacterAuxWrap.h"
#include "entity/BrixFramework_ModelAuxWrap.h"
#include "entity/BrixFramework_ModelPreviewHelperWrap.h"
#include "entity/BrixFramework_RecolorHelperWrap.h"
#include "entity/BrixFramework_ShiftWalkStateAuxWrap.h"
#include "entity/EntityComponentFields.h"
#include "entity/Quern_Entity_AnimationFactoryWrap.h"
#include "entity/Quern_Entity_EntityControllerWrap.h"
#include "entity/Quern_Entity_EntityFactoryWrap.h"
#include "entity/Quern_Entity_ModelFactoryWrap.h"
#include "entity/Quern_Entity_NpcLinkWrap.h"
#include "entity/Quern_Entity_TriggerFactoryWrap.h"
#include "foundation/DelegateFactory.h"
#include "touch/TouchScriptBindings.h"

namespace Quern {

void EntityScriptBindings::Bind(Engine::LuaState& state) {
    TouchScriptBindings::Bind(state);
    EntityComponentFields::Register();
    DelegateFactory::Add<void(Engine::AnimationClip*)>("Quern.Entity.AnimationFactory.loadAnimDelgate");
    Engine::LuaRegistrar r(state);
    r.BeginModule("");
    r.BeginModule("BrixFramework");
    BrixFramework_ModelAuxWrap::Register(r);
    BrixFramework_BattleAuxWrap::Register(r);
    BrixFramework_CharacterAuxWrap::Register(r);
    BrixFramework_ShiftWalkStateAuxWrap::Register(r);
    BrixFramework_RecolorHelperWrap::Register(r);
    BrixFramework_ModelPreviewHelperWrap::Register(r);
    // BrixFramework has to close before Quern opens, or Quern would become a module inside it.
    r.EndModule();
    r.BeginModule("Quern");
    r.BeginModule("Entity");
    Quern_Entity_EntityControllerWrap::Register(r);
    Quern_Entity_ModelFactoryWrap::Register(r);
    Quern_Entity_EntityFactoryWrap::Register(r);
    Quern_Entity_TriggerFactoryWrap::Register(r);
    Quern_Entity_NpcLinkWrap::Register(r);
    Quern_Entity_AnimationFactoryWrap::Register(r);
    // The three closes go from the inside out: Entity, Quern, then the outermost module.
    r.EndModule();
    r.EndModule();
    r.EndModule();
}

} // namespace Quern
