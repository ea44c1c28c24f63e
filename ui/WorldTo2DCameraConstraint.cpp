/*
 * Projects a world target through one camera and back through another to place a UI object. Each
 * update offsets the target's point, projects it, lets HandleOffScreen alter or reject it, and
 * then writes the position. AutoHide also carries isHidden from frame to frame.
 */
#include "ui/WorldTo2DCameraConstraint.h"

#include "engine/render/CameraList.h"
#include "render/effects/LazyEffectPlayer.h"

#include <algorithm>

using Engine::Vector3;

void WorldTo2DCameraConstraint::OnConstraintUpdate(Engine::Transform& target) {
    if (scaleHide) {
        return;
    }
    UpdateTransform(target, false);
    if (!constrainPosition) {
        return;
    }
    Vector3 p = target.Position();
    // A world offset goes in before the projection, a viewport offset after it, so only the latter
    // is independent of the world camera.
    if (offsetMode == OFFSET_MODE::WorldSpace) {
        p.x += offset.x;
        p.y += offset.y;
    }
    if (targetCamera.Get() == nullptr) {
        targetCamera = Engine::CameraList::RigMain();
    }
    Engine::Camera* cam = targetCamera.Get();
    Engine::Camera* ortho = orthoCamera.Get();
    // Without either camera a world point would be taken for a viewport point: skip the frame instead.
    if (cam == nullptr || ortho == nullptr) {
        return;
    }
    p = cam->WorldToViewportPoint(p);
    if (offsetMode == OFFSET_MODE::ViewportSpace) {
        p.x += offset.x;
        p.y += offset.y;
    }
    if (!HandleOffScreen(p)) {
        return;
    }
    p = ortho->ViewportToWorldPoint(p);
    p.z = offset.z;
    GetTransform().SetPosition(OutputPosition(p));
}

bool WorldTo2DCameraConstraint::HandleOffScreen(Vector3& p) {
    const Engine::Vector2 w = offscreenThreasholdW;
    const Engine::Vector2 h = offscreenThreasholdH;
    // A point behind the camera can still project within the bounds, so its depth must be positive
    // too.
    const bool inside = p.z > 0 && w.x < p.x && p.x < w.y && h.x < p.y && p.y < h.y;
    switch (offScreenMode) {
    case OFFSCREEN_MODE::Constrain:
        return true;
    case OFFSCREEN_MODE::Limit:
        // std::clamp needs an upper bound no lower than the lower one; with bounds 0.8 and 0.2 the
        // max makes both 0.8.
        p.x = std::clamp(p.x, w.x, std::max(w.x, w.y));
        p.y = std::clamp(p.y, h.x, std::max(h.x, h.y));
        return true;
    case OFFSCREEN_MODE::DoNothing:
        return inside;
    case OFFSCREEN_MODE::AutoHide:
        // The two flags are equal only at a transition: inside while hidden, or outside while
        // shown.
        if (inside == isHidden) {
            SetShown(inside);
        }
        return inside;
    }
    return true;
}

void WorldTo2DCameraConstraint::SetShown(bool shown) {
    GetTransform().SetLocalScale(shown ? Vector3::One() : Vector3::Zero());
    BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(GetTransform(), shown, true);
    isHidden = !shown;
}
