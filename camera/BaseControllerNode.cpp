/*
 * Loads a camera node's template, keeps the clone and supplies the steps that the node kinds
 * share. Load stores the clone twice: as cloneGo, the whole object, and as nodeGo, the part that
 * carries the camera, which LoadTemplateFinish may move inward. GetNodeTransform and SetNodeActive
 * work on nodeGo, while Holds tests against the whole clone. These three check for a missing
 * object first, so they also work on a node whose template did not load.
 */
#include "camera/BaseControllerNode.h"

#include "camera/BrixCameraManager.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"

namespace BrixFramework {

BaseControllerNode::BaseControllerNode(std::string templatePath, int index)
    : path(std::move(templatePath)), key(index) {}

Engine::GameObject* BaseControllerNode::LoadClone(const std::string& templatePath) {
    Engine::GameObject* clone = nullptr;
    // The lambda writes to a local by reference, which relies on the synchronous mode running it
    // before LoadObject returns.
    Quern::LoaderFactory::LoadObject(templatePath, Quern::LoaderMode::Sync,
                                     [&](bool isOk, Quern::LoaderBase& loader) {
                                         auto* objectLoader = dynamic_cast<Quern::LoaderObject*>(&loader);
                                         if (isOk && objectLoader != nullptr) {
                                             clone = objectLoader->GetClone();
                                         }
                                     });
    return clone;
}

void BaseControllerNode::Load(CameraControllerNodeType type) {
    Engine::GameObject* clone = LoadClone(path);
    if (clone != nullptr) {
        cloneGo = clone;
        nodeGo = clone;
        clone->GetTransform().SetParent(BrixCameraManager::Root(), true);
        // Runs after both references are set, because overrides search below cloneGo and may
        // replace nodeGo.
        LoadTemplateFinish();
    }
    nodeType = type;
}

Engine::Transform* BaseControllerNode::GetNodeTransform() {
    Engine::GameObject* go = nodeGo.Get();
    return go != nullptr ? &go->GetTransform() : nullptr;
}

void BaseControllerNode::active(Engine::Transform* /*preNodeTransform*/, float /*fixedTime*/) {
    inActive = true;
    SetNodeActive(true);
}

void BaseControllerNode::OnDestroy() {
    Engine::Object::Destroy(nodeGo.Get());
    Engine::Object::Destroy(cloneGo.Get());
}

void BaseControllerNode::SetNodeActive(bool active) {
    if (Engine::GameObject* go = nodeGo.Get()) {
        go->SetActive(active);
    }
}

bool BaseControllerNode::Holds(const Engine::Transform& t) const {
    const Engine::GameObject* clone = cloneGo.Get();
    return clone != nullptr && t.IsChildOf(clone->GetTransform());
}

Engine::GameObject* BaseControllerNode::Child(Engine::GameObject* parent, std::string_view name) {
    Engine::Transform* child = parent != nullptr ? parent->GetTransform().Find(name) : nullptr;
    return child != nullptr ? &child->GetGameObject() : nullptr;
}

} // namespace BrixFramework
