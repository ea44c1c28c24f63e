#pragma once

#include "camera/CameraControllerNodeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <string>

namespace BrixFramework {

// One way of moving the camera: a clone of a template placed under the camera root. While the node is
// active the rig hangs under GetRoot() at zero local pose.
class BaseControllerNode {
public:
    BaseControllerNode(std::string templatePath, int index);
    virtual ~BaseControllerNode() = default;
    BaseControllerNode(const BaseControllerNode&) = delete;
    BaseControllerNode& operator=(const BaseControllerNode&) = delete;

    // Loads the template synchronously and clones it under the camera root, then runs the kind's
    // finishing step, then stores the kind's type. A failed load leaves the node without an object.
    void Load(CameraControllerNodeType type);

    virtual void LoadTemplateFinish() {}
    virtual Engine::Transform* GetNodeTransform();
    virtual void SetTarget(Engine::Transform* /*tf*/, bool /*immidiate*/) {}
    virtual void OnSetDefault() {}
    virtual void SaveCameraState() {}
    virtual void SetCameraPosition(Engine::Vector3 /*cameraPosition*/) {}
    virtual void SetCameraRotation(int /*type*/, float /*duration*/, float /*x*/, float /*y*/, float /*z*/,
                                   float /*distance*/) {}
    virtual Engine::Transform* GetRoot() { return GetNodeTransform(); }
    virtual void active(Engine::Transform* preNodeTransform, float fixedTime);
    virtual void deactive() { inActive = false; }
    // Destroys the node's objects: the inner camera object and the outer clone.
    virtual void OnDestroy();
    virtual void SetNodeActive(bool active);
    // Whether `t` lies within the node's objects.
    bool Holds(const Engine::Transform& t) const;

    std::string path;
    int key = 0;
    CameraControllerNodeType nodeType = CameraControllerNodeType::None;
    Engine::Ref<Engine::GameObject> nodeGo;
    bool inActive = false;

protected:
    // The clone itself (nodeGo may move to an inner object of it).
    Engine::Ref<Engine::GameObject> cloneGo;
    // A clone of the template at `templatePath`, loaded synchronously; none when it does not load.
    static Engine::GameObject* LoadClone(const std::string& templatePath);
    // The direct child `name` of `parent`, or none.
    static Engine::GameObject* Child(Engine::GameObject* parent, std::string_view name);
};

} // namespace BrixFramework
