/*
 * Binds game objects for scripts: creation, lookup, activation, tags and layer. Register points
 * most names straight at GameObject members and uses the adapters above it for creation and for
 * lookup by type name.
 */
#include "engine/core/lua/Engine_GameObjectWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// New and NewNamed give the two ways of calling Create separate addresses, which the template
// arguments in Register need.
GameObject& New() {
    return GameObject::Create();
}
GameObject& NewNamed(std::string_view name) {
    return GameObject::Create(name);
}
Component* GetComponent(GameObject* self, std::string_view typeName) {
    return self->GetComponentByName(typeName);
}

} // namespace

void Engine_GameObjectWrap::Register(LuaRegistrar& r) {
    r.BeginClass<GameObject, Object>("GameObject");
    r.Function("New", &LuaFactories<&New, &NewNamed>);
    r.Function("Find", &LuaFunctionOf<&GameObject::Find>);
    r.Function("FindWithTag", &LuaFunctionOf<&GameObject::FindWithTag>);
    r.Function("SetActive", &LuaFunctionOf<&GameObject::SetActive>);
    r.Function("CompareTag", &LuaFunctionOf<&GameObject::CompareTag>);
    r.Function("GetComponent", &LuaFunctionOf<&GetComponent>);
    r.Var("transform", &LuaGetter<&GameObject::GetTransform>, nullptr);
    r.Var("activeSelf", &LuaGetter<&GameObject::ActiveSelf>, nullptr);
    r.Var("activeInHierarchy", &LuaGetter<&GameObject::ActiveInHierarchy>, nullptr);
    // Layer and tag are the two variables here with a setter; the others pass null for it.
    r.Var("layer", &LuaGetter<&GameObject::Layer>, &LuaSetter<&GameObject::SetLayer>);
    r.Var("tag", &LuaGetter<&GameObject::Tag>, &LuaSetter<&GameObject::SetTag>);
    r.EndClass();
}

} // namespace Engine
