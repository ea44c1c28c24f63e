/*
 * Makes EntityController and its event enum available to Lua. Methods are bound by member pointer,
 * while properties pair a getter with a setter, some of them plain fields and others setter
 * methods. The enum is registered after the class is closed, so it stands beside the class and not
 * inside it.
 */
#include "entity/Quern_Entity_EntityControllerWrap.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/CharacterAux.h"
#include "entity/EntityController.h"

namespace {

using Quern::Entity::EntityController;

// topRoot is held in a reference wrapper, so this pair of functions lets scripts read and assign
// it as a plain Transform pointer.
Engine::Transform* GetTopRoot(EntityController* self) {
    return self->topRoot.Get();
}
void SetTopRoot(EntityController* self, Engine::Transform* value) {
    self->topRoot = value;
}

} // namespace

void Quern_Entity_EntityControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using C = EntityController;
    // The second type names QController as the base.
    r.BeginClass<C, Quern::QController>("EntityController");
    // Creation goes through the component factory and not the LuaNew used for plain classes, since
    // a component lives on a game object.
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<C>>);
    r.Function("InitModelAfterLoaded", &LuaFunctionOf<&C::InitModelAfterLoaded>);
    r.Function("CreateTopRoot", &LuaFunctionOf<&C::CreateTopRoot>);
    r.Function("OnModelReleased", &LuaFunctionOf<&C::OnModelReleased>);
    r.Function("SetEnableXRayEffect", &LuaFunctionOf<&C::SetEnableXRayEffect>);
    r.Function("RegisterDelegate", &LuaFunctionOf<&C::RegisterDelegate>);
    r.Function("CancelDelegate", &LuaFunctionOf<&C::CancelDelegate>);
    r.Function("ClearDelegate", &LuaFunctionOf<&C::ClearDelegate>);
    r.Function("TriggerDelegateEvent", &LuaFunctionOf<&C::TriggerDelegateEvent>);
    r.Function("AddNavmeshAgent", &LuaFunctionOf<&C::AddNavmeshAgent>);
    r.Function("AddBoxCollider", &LuaFunctionOf<&C::AddBoxCollider>);
    r.Function("AddCharacterAux", &LuaFunctionOf<&C::AddCharacterAux>);
    r.Function("ShowNum", &LuaFunctionOf<&C::ShowNum>);
    // This getter and GetRotation use the optional-outputs binder, unlike the other methods here;
    // keep that when editing the list.
    r.Function("GetPosition", &LuaFunctionOptionalOutputs<&C::GetPosition>);
    r.Function("GetRotation", &LuaFunctionOptionalOutputs<&C::GetRotation>);
    r.Function("Teleport", &LuaFunctionOf<&C::Teleport>);
    r.Function("Rotate", &LuaFunctionOf<&C::Rotate>);
    r.Function("SetRotation", &LuaFunctionOf<&C::SetRotation>);
    r.Function("SetVisible", &LuaFunctionOf<&C::SetVisible>);
    r.Function("GetVisible", &LuaFunctionOf<&C::GetVisible>);
    r.Function("SetupPairDanceWithOther", &LuaFunctionOf<&C::SetupPairDanceWithOther>);
    r.Function("SetInAuxLayer", &LuaFunctionOf<&C::SetInAuxLayer>);
    r.Var("entityId", &LuaGetter<&C::entityId>, &LuaSetter<&C::entityId>);
    // Reads come straight from the field, but writes go through SetIsLocalPlayer, so a script
    // assignment runs the same code as a C++ call. The next three properties follow this pattern
    // too.
    r.Var("isLocalPlayer", &LuaGetter<&C::isLocalPlayer>, &LuaSetter<&C::SetIsLocalPlayer>);
    r.Var("isEnabledXRay", &LuaGetter<&C::isEnabledXRay>, &LuaSetter<&C::SetEnableXRayEffect>);
    r.Var("IsNpc", &LuaGetter<&C::IsNpc>, &LuaSetter<&C::SetIsNpc>);
    r.Var("CanTrigger", &LuaGetter<&C::CanTrigger>, &LuaSetter<&C::SetCanTrigger>);
    r.Var("LogoID", &LuaGetter<&C::LogoID>, &LuaSetter<&C::LogoID>);
    r.Var("topRoot", &LuaGetter<&GetTopRoot>, &LuaSetter<&SetTopRoot>);
    r.EndClass();
    r.BeginEnum<Quern::Entity::ENTITY_DELEGATE_EVENT>("ENTITY_DELEGATE_EVENT");
    // The numbers are written out here and not taken from the C++ enum, so a change to
    // ENTITY_DELEGATE_EVENT must be repeated in this list or scripts will register for the wrong
    // event.
    for (auto [name, value] : {std::pair{"OnLoadEnd", 0},
                               {"OnObjectSelected", 1},
                               {"OnPartLoaded", 2},
                               {"OnEnterTrigger", 3},
                               {"OnExitTrigger", 4},
                               {"OnObjectLongTap", 5},
                               {"OnDisable", 6}}) {
        r.EnumValue(name, value);
    }
    r.EndEnum();
}
