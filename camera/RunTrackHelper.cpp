/*
 * Sets up the frame, the node's root and the controller in one call, after which the per-frame
 * update needs only the stored frame, target and mode. The mode is copied from the spline; without
 * a spline the mode already stored still decides the placement. A second call overwrites the
 * stored references, so one helper can serve several tracks in turn.
 */
#include "camera/RunTrackHelper.h"

#include "camera/BrixCameraManager.h"
#include "camera/FreeView.h"
#include "camera/TrackControllerNode.h"
#include "kits/spline/Spline.h"
#include "kits/spline/SplineController.h"

namespace BrixFramework {

void RunTrackHelper::InitRunTrackHelper(SplineController* sc, Spline* cs, TrackControllerNode& node,
                                        Engine::Transform* targetPoint, Engine::Transform* relativePoint,
                                        bool /*reTarget*/) {
    relativeGo = node.relativeGo;
    target = targetPoint;
    if (cs != nullptr) {
        cs->MarkForFullRebuild();
        positionMode = cs->positionMode;
    }
    // A missing reference leaves the frame where it was: in battle-centre mode with a null
    // relativePoint there is no fallback to targetPoint.
    if (Engine::GameObject* frame = relativeGo.Get()) {
        Engine::Transform& t = frame->GetTransform();
        if (positionMode == TrackRelativeMode::WorldMode) {
            t.SetPosition(Engine::Vector3::Zero());
            t.SetRotation(Engine::Quaternion::Identity());
        } else if (Engine::Transform* on =
                       positionMode == TrackRelativeMode::BattleCenterMode ? relativePoint : targetPoint) {
            t.SetPosition(on->Position());
            t.SetRotation(on->Rotation());
        }
    }
    Engine::Transform* root = node.GetRoot();
    Engine::Camera* camera = BrixCameraManager::GetMainCamera();
    if (root != nullptr && camera != nullptr) {
        root->SetPosition(camera->GetTransform().Position());
        root->SetRotation(camera->GetTransform().Rotation());
    }
    if (sc != nullptr) {
        sc->SetSpline(cs);
    }
    if (Engine::GameObject* frame = relativeGo.Get()) {
        if (FreeView* view = frame->GetComponent<FreeView>()) {
            view->SetEnabled(false);
        }
    }
}

void RunTrackHelper::Update() {
    // The other modes keep the pose given at setup. The references are checked on each update
    // because either object may be gone by then.
    if (positionMode != TrackRelativeMode::PlayerLockMode) {
        return;
    }
    Engine::GameObject* frame = relativeGo.Get();
    Engine::Transform* on = target.Get();
    if (frame != nullptr && on != nullptr) {
        frame->GetTransform().SetPosition(on->Position());
    }
}

} // namespace BrixFramework
