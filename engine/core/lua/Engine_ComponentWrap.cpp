/*
 * Binds components for scripts. Name lookup and tags belong to the owning game object, so small
 * adapters take the component as `self` and forward there, and Register pairs them with their
 * script names.
 */
#include "engine/core/lua/Engine_ComponentWrap.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

Component* GetComponent(Component* self, std::string_view typeName) {
    return self->GetGameObject().GetComponentByName(typeName);
}
const std::string& Tag(Component* self) {
    return self->GetGameObject().Tag();
}
bool CompareTag(Component* self, std::string_view tag) {
    return self->GetGameObject().CompareTag(tag);
}

} // namespace

void Engine_ComponentWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Component, Object>("Component");
    r.Function("GetComponent", &LuaFunctionOf<&GetComponent>);
    r.Function("CompareTag", &LuaFunctionOf<&CompareTag>);
    // These three variables pass a null setter, so the table supplies only a way to read them.
    r.Var("gameObject", &LuaGetter<&Component::GetGameObject>, nullptr);
    r.Var("transform", &LuaGetter<&Component::GetTransform>, nullptr);
    r.Var("tag", &LuaGetter<&Tag>, nullptr);
    r.EndClass();
}

} // namespace Engine
