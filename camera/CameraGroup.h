#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/render/Camera.h"

#include <memory>
#include <string>

namespace Engine {
class Animator;
}
namespace Quern {
class LoaderFile;
}

namespace BrixFramework {

// The camera rig, on the rig's root object: "Cameras" (the shake object) holding "MainCamera". It becomes
// the loaded rig when it wakes and stops being it when it is destroyed.
class CameraGroup : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CameraGroup"; }

    // The rig's root object.
    Engine::Ref<Engine::GameObject> groupGo;
    // The "Cameras" child: shakes animate it.
    Engine::Ref<Engine::GameObject> shakeGo;
    // The camera of "Cameras/MainCamera"; without that object, the first camera below the rig.
    Engine::Ref<Engine::Camera> mainCamera;
    // The main camera's culling mask as loaded; -1 without one.
    int preMaskValue = -1;

    // Loads the rig template `cameraPath` (at once) and gives its copy this component; null when it does not
    // load.
    static CameraGroup* Load(const std::string& cameraPath);
    // Destroys the rig's object.
    void DestroyRig();
    // Gives the shake object an animator playing "Animations/Camera.controller".
    void initShakeScreen();
    void ScreenShake(const std::string& shakeName);
    void ReleaseScreenShake();
    // On: only players and effects are drawn, on `backColor`. Off: the template's mask and the skybox.
    void SetSceneOcclusion(bool isSceneOccluded, Engine::Color backColor);
    void SetFov(float fov);
    // The main camera's field of view, or 60 without one.
    float GetFov() const;
    // Switches the main camera; with it off the UI cameras draw on black.
    void EnableCameraRender(bool enable);
    // On: the UI cameras draw over whatever is there; off: back to the main camera's state from before.
    void EnableMovieCameraRender(bool enable);
    // Switches the listener on the shake object; false without one.
    bool SetAudioListener(bool enable);
    // The main camera's flare layer is on at the two highest quality levels; false without one.
    bool CheckEnableFlare();
    void OnGameQualityChanged(int newLevel, int oldLevel);

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isSceneOccluded = false;
    bool mainCameraBeforeMovie = true;
    int qualityHandler = 0;
    Engine::Ref<Engine::Animator> ac;
    std::shared_ptr<Quern::LoaderFile> cameraLoader;
};

} // namespace BrixFramework
