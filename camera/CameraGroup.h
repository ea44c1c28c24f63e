#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace BrixFramework {

// The camera rig, on the rig's root object. It becomes the loaded rig when it wakes and stops being it
// when it is destroyed.
class CameraGroup : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CameraGroup"; }

    // The rig's root object.
    Engine::Ref<Engine::GameObject> groupGo;
    // The rig's world camera; when none is set, the first camera below the rig, taken on wake.
    Engine::Ref<Engine::Camera> mainCamera;

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace BrixFramework
