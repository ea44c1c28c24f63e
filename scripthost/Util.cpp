#include "scripthost/Util.h"

#include "engine/core/GameObject.h"

namespace LuaEngine {

Engine::Transform* Util::GetParaChild(Engine::GameObject* go, std::string_view name) {
    if (go == nullptr) {
        return nullptr;
    }
    if (Engine::Transform* hit = go->GetTransform().Find(name); hit != nullptr) {
        return hit;
    }
    return GetChildRecurse(go->GetTransform(), name);
}

Engine::Transform* Util::GetChildRecurse(Engine::Transform& t, std::string_view name) {
    if (t.GetGameObject().Name() == name) {
        return &t;
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (Engine::Transform* hit = GetChildRecurse(t.GetChild(i), name)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace LuaEngine
