/*
 * Runs the camera rig from loading to destruction. Load clones the template and makes sure it
 * carries this component; Awake finds the cameras, stores the original culling mask and makes the
 * rig the manager's current one. From then on occlusion, shakes, movies and quality changes act on
 * the main camera, the shake object and the UI cameras. OnDestroy undoes the registrations made in
 * Awake. Most methods check their Ref first and do nothing when the object is gone.
 */
#include "camera/CameraGroup.h"

#include "camera/BrixCameraManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/RuntimeAnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/LayerMask.h"
#include "engine/render/FlareLayer.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/touch/TouchGestures.h"
#include "render/postfx/ImageEffectManager.h"
#include "ui/UIModule.h"

namespace BrixFramework {

namespace {

void SetUiClear(Engine::CameraClearFlags flags) {
    // Either UI camera may be missing; the other is still set.
    for (Engine::Camera* ui : {Quern::UI::UIModule::Get2DCamera(), Quern::UI::UIModule::Get2DAuxCamera()}) {
        if (ui != nullptr) {
            ui->clearFlags = flags;
            ui->backgroundColor = Engine::Color{0, 0, 0, 1};
        }
    }
}

// The comma expression exists for its side effect: it installs the occlusion callback during
// static initialization, and the bool only gives it a place to run. The rig is looked up at each
// call, so the callback holds no pointer to an old rig and does nothing without one.
const bool occlusionEntered = (
    LuaFacade::ImageEffectManager::sceneOcclusion =
        [](bool occluded, Engine::Color backColor) {
            if (CameraGroup* group = BrixCameraManager::CameraGrp()) {
                group->SetSceneOcclusion(occluded, backColor);
            }
        },
    true);

} // namespace

CameraGroup* CameraGroup::Load(const std::string& cameraPath) {
    CameraGroup* group = nullptr;
    // The callback writes to a local variable by reference, so the load has to be synchronous; a
    // callback running after the return would write to a variable that no longer exists.
    Quern::LoaderFactory::LoadObject(cameraPath, Quern::LoaderMode::Sync,
                                     [&group](bool isOk, Quern::LoaderBase& loader) {
                                         auto* objectLoader = dynamic_cast<Quern::LoaderObject*>(&loader);
                                         if (!isOk || objectLoader == nullptr) {
                                             return;
                                         }
                                         if (Engine::GameObject* clone = objectLoader->GetClone()) {
                                             // A template that already carries the component keeps
                                             // it and is not given a second one.
                                             group = &clone->GetOrAddComponent<CameraGroup>();
                                         }
                                     });
    return group;
}

void CameraGroup::Awake() {
    groupGo = &GetGameObject();
    Engine::Transform* cameras = GetTransform().Find("Cameras");
    if (cameras != nullptr) {
        shakeGo = &cameras->GetGameObject();
        // A camera already assigned, for example through the registered "mainCamera" reference,
        // takes precedence over the lookup by name.
        if (Engine::Transform* main = cameras->Find("MainCamera"); main != nullptr && !mainCamera) {
            mainCamera = main->GetGameObject().GetComponent<Engine::Camera>();
        }
    }
    if (!mainCamera) {
        mainCamera = GetGameObject().GetComponentInChildren<Engine::Camera>(true);
    }
    if (Engine::Camera* cam = mainCamera.Get()) {
        // Has to be read before SetCameraGroup below: once the manager knows the rig, the
        // occlusion callback can reach it and replace the mask.
        preMaskValue = cam->cullingMask;
    }
    initShakeScreen();
    BrixCameraManager::SetCameraGroup(this);
    // The handler captures this rig, so its id is kept for removal in OnDestroy.
    qualityHandler = GameQualitySettings::gameQualityChanged.Add(
        [this](int newLevel, int oldLevel) { OnGameQualityChanged(newLevel, oldLevel); });
    // The event reports changes only, so the flare is set once here for the present level.
    CheckEnableFlare();
    // Gestures pick scene objects through the game camera.
    if (Engine::Camera* cam = mainCamera.Get()) {
        TouchKit::Gesture::TouchGestures::AddCamera(cam, false);
    }
}

void CameraGroup::OnDestroy() {
    // A destroyed rig no longer follows quality changes, so its flare check never reaches a dead camera.
    GameQualitySettings::gameQualityChanged.Remove(qualityHandler);
    if (Engine::Camera* cam = mainCamera.Get()) {
        TouchKit::Gesture::TouchGestures::RemoveCamera(cam);
    }
    ReleaseScreenShake();
    // Another rig may have become the current one in the meantime; its registration must stay.
    if (BrixCameraManager::CameraGrp() == this) {
        BrixCameraManager::SetCameraGroup(nullptr);
    }
}

void CameraGroup::DestroyRig() {
    // Clears the manager before the object is destroyed, so lookups stop finding this rig from
    // here on.
    if (BrixCameraManager::CameraGrp() == this) {
        BrixCameraManager::SetCameraGroup(nullptr);
    }
    Engine::Object::Destroy(groupGo.Get());
}

void CameraGroup::initShakeScreen() {
    Engine::GameObject* shake = shakeGo.Get();
    if (shake == nullptr) {
        return;
    }
    ac = &shake->GetOrAddComponent<Engine::Animator>();
    // The loader is kept as a member because ReleaseScreenShake has to hand it back.
    cameraLoader = Quern::LoaderFactory::LoadFile("Animations/Camera.controller", Quern::LoaderMode::Sync);
    ac->SetRuntimeAnimatorController(dynamic_cast<Engine::RuntimeAnimatorController*>(cameraLoader->Asset()));
}

void CameraGroup::ScreenShake(const std::string& shakeName) {
    // After a release the animator reference is empty, so the next shake sets everything up again.
    // Without a shake object it stays empty and the call has no effect.
    if (!ac) {
        initShakeScreen();
    }
    if (Engine::Animator* a = ac.Get()) {
        a->Play(shakeName, -1, 0);
    }
}

void CameraGroup::ReleaseScreenShake() {
    if (Engine::Animator* a = ac.Get()) {
        // The controller is detached before its loader is released, so the animator does not go on
        // using an asset that has been given back. Clearing both members afterwards makes a second
        // call do nothing.
        a->SetRuntimeAnimatorController(nullptr);
    }
    if (cameraLoader != nullptr) {
        Quern::LoaderFactory::ReleaseLoader(cameraLoader, false);
    }
    ac = nullptr;
    cameraLoader = nullptr;
}

void CameraGroup::SetSceneOcclusion(bool occluded, Engine::Color backColor) {
    // The flag is stored even when there is no camera to change.
    isSceneOccluded = occluded;
    Engine::Camera* cam = mainCamera.Get();
    if (cam == nullptr) {
        return;
    }
    if (occluded) {
        using LuaEngine::GameConst;
        cam->cullingMask =
            Engine::LayerMask::Bit(GameConst::PlayerLayer) | Engine::LayerMask::Bit(GameConst::EffectLayer);
        cam->clearFlags = Engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = backColor;
    } else {
        // Restores the mask read in Awake, so a mask set by other code since then is lost.
        cam->cullingMask = preMaskValue;
        cam->clearFlags = Engine::CameraClearFlags::Skybox;
    }
}

void CameraGroup::SetFov(float fov) {
    if (Engine::Camera* cam = mainCamera.Get()) {
        cam->fieldOfView = fov;
    }
}

float CameraGroup::GetFov() const {
    const Engine::Camera* cam = mainCamera.Get();
    return cam != nullptr ? cam->fieldOfView : 60.0f;
}

void CameraGroup::EnableCameraRender(bool enable) {
    Engine::Camera* cam = mainCamera.Get();
    if (cam == nullptr) {
        return;
    }
    cam->SetEnabled(enable);
    // With the main camera off, nothing draws a background for the UI, so its cameras clear to
    // black; with it on, they clear depth only and keep the picture beneath.
    SetUiClear(enable ? Engine::CameraClearFlags::Depth : Engine::CameraClearFlags::SolidColor);
}

void CameraGroup::EnableMovieCameraRender(bool enable) {
    Engine::Camera* cam = mainCamera.Get();
    if (cam == nullptr) {
        return;
    }
    if (enable) {
        // Remembers the state on the way in and leaves the main camera itself as it is. A second
        // call with true stores the state of that moment. Switching off without having switched on
        // enables the main camera, as the stored value starts as true.
        mainCameraBeforeMovie = cam->IsEnabled();
        SetUiClear(Engine::CameraClearFlags::Depth);
    } else {
        EnableCameraRender(mainCameraBeforeMovie);
    }
}

bool CameraGroup::SetAudioListener(bool enable) {
    auto* listener = shakeGo ? shakeGo->GetComponent<Engine::AudioListener>() : nullptr;
    if (listener == nullptr) {
        return false;
    }
    listener->SetEnabled(enable);
    return true;
}

bool CameraGroup::CheckEnableFlare() {
    auto* flare = mainCamera ? mainCamera->GetGameObject().GetComponent<Engine::FlareLayer>() : nullptr;
    if (flare == nullptr) {
        return false;
    }
    // The level must be above QualityMid; at that level itself the flare is off. The result is
    // false both for a flare that is off and for a missing one.
    const bool on = GameQualitySettings::qualityLevel() > GameQualitySettings::QualityMid;
    flare->SetEnabled(on);
    return on;
}

void CameraGroup::OnGameQualityChanged(int /*newLevel*/, int /*oldLevel*/) {
    // The levels passed in are not used, since the check reads the current level from the
    // settings.
    CheckEnableFlare();
}

void CameraGroup::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // A type already registered is left alone, so a repeated call does not add the reference
    // twice.
    if (R::Find("CameraGroup") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<CameraGroup>("CameraGroup");
    R::AddReference(type, "mainCamera", &CameraGroup::mainCamera);
}

} // namespace BrixFramework
