#include "entity/Quern_Entity_EntityControllerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityController.h"

namespace {

using Quern::Entity::EntityController;

Engine::Transform* GetTopRoot(EntityController* self) {
    return self->topRoot.Get();
}
void SetTopRoot(EntityController* self, Engine::Transform* value) {
    self->topRoot = value;
}

} // namespace

void Quern_Entity_EntityControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<EntityController, Behaviour>("EntityController");
    r.Var("LogoID", &LuaGetter<&EntityController::LogoID>, &LuaSetter<&EntityController::LogoID>);
    r.Var("topRoot", &LuaGetter<&GetTopRoot>, &LuaSetter<&SetTopRoot>);
    r.EndClass();
}
