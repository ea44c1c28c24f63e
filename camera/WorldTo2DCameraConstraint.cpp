/*
 * Projects a world target to viewport coordinates with one camera and turns them back into a world
 * point with another, so the object appears at the same place on both views. Only AutoHide tests
 * the bounds; Constrain and Limit both place the object without clamping it.
 */
#include "camera/WorldTo2DCameraConstraint.h"

#include "camera/BrixCameraManager.h"
#include "engine/core/GameObject.h"
#include "render/effects/LazyEffectPlayer.h"

using BrixFramework::EffectSystem::LazyEffectPlayer;

void WorldTo2DCameraConstraint::LateUpdate() {
    if (scaleHide || offScreenMode == OFFSCREEN_MODE::DoNothing) {
        return;
    }
    Engine::Camera* cam = targetCamera.Get();
    if (cam == nullptr) {
        cam = BrixFramework::BrixCameraManager::GetMainCamera();
    }
    Engine::Transform* t = target.Get();
    if (cam == nullptr || t == nullptr) {
        return;
    }
    const Engine::Vector3 viewport =
        cam->WorldToViewportPoint(t->Position() + Engine::Vector3(offset.x, offset.y, 0));
    Engine::Camera* ortho = orthoCamera.Get();
    if (offScreenMode != OFFSCREEN_MODE::AutoHide) {
        if (ortho != nullptr) {
            Place(*ortho, viewport);
        }
        return;
    }
    // Depth is tested too, since a point behind the camera can still project inside the bounds.
    // The bounds are exclusive: with 0 and 1, an x of 1 counts as outside.
    const bool inside = viewport.z > 0 && viewport.x > offscreenThreasholdW.x &&
                        viewport.x < offscreenThreasholdW.y && viewport.y > offscreenThreasholdH.x &&
                        viewport.y < offscreenThreasholdH.y;
    if (!inside) {
        Hide();
        return;
    }
    // Undoes an earlier Hide.
    GetTransform().SetLocalScale(Engine::Vector3::One());
    for (LazyEffectPlayer* player : GetGameObject().GetComponentsInChildren<LazyEffectPlayer>(true)) {
        player->SetEnabled(true);
    }
    if (ortho != nullptr) {
        Place(*ortho, viewport);
    }
}

void WorldTo2DCameraConstraint::Place(Engine::Camera& ortho, Engine::Vector3 viewport) {
    Engine::Vector3 world = ortho.ViewportToWorldPoint(Engine::Vector3(viewport.x, viewport.y, 0));
    world.z = offset.z;
    GetTransform().SetPosition(world);
}

void WorldTo2DCameraConstraint::Hide() {
    // Scaling to zero leaves the object active, so LateUpdate keeps running and can show it again.
    GetTransform().SetLocalScale(Engine::Vector3::Zero());
    for (LazyEffectPlayer* player : GetGameObject().GetComponentsInChildren<LazyEffectPlayer>(true)) {
        player->StopEffect();
        player->SetEnabled(false);
    }
}
