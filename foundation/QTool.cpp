#include "foundation/QTool.h"

#include "engine/core/GameObject.h"

namespace Quern {

void QTool::DestroyGameObjectChildren(Engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    Engine::Transform& t = go->GetTransform();
    while (t.ChildCount() > 0) {
        Engine::Transform& child = t.GetChild(0);
        Engine::Object::Destroy(&child.GetGameObject());
        child.SetParent(nullptr);
    }
}

} // namespace Quern
