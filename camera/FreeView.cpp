/*
 * Spins its object from drag gestures, listening only while the component is enabled. Each drag
 * event adds its own step to the local rotation, so no start angle is stored.
 */
#include "camera/FreeView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "kits/touch/TouchGestures.h"

namespace BrixFramework {

using TouchKit::Gesture::GestureHandler;
using TouchKit::Gesture::TouchGestures;

void FreeView::OnEnable() {
    TouchGestures::DragStart().Add(GestureHandler(this, &FreeView::OnDragStart));
    TouchGestures::Drag().Add(GestureHandler(this, &FreeView::OnDrag));
}

void FreeView::OnDisable() {
    TouchGestures::DragStart().Remove(GestureHandler(this, &FreeView::OnDragStart));
    TouchGestures::Drag().Remove(GestureHandler(this, &FreeView::OnDrag));
}

void FreeView::OnDragStart(const TouchKit::Gesture::GesturePtr& /*gesture*/) {
    // The search includes inactive children, so a camera that is merely switched off keeps the
    // component enabled.
    if (GetGameObject().GetComponentInChildren<Engine::Camera>(true) == nullptr) {
        SetEnabled(false);
    }
}

void FreeView::OnDrag(const TouchKit::Gesture::GesturePtr& gesture) {
    if (!IsEnabled() || gesture->touchCount > 2) {
        return;
    }
    Engine::Transform& t = GetTransform();
    // The step depends on the screen width: 192 pixels of 1920 turn 36 degrees.
    const float degrees = gesture->deltaPosition.x * 360 / static_cast<float>(Engine::Screen::Width());
    t.SetLocalRotation(t.LocalRotation() * Engine::Quaternion::AngleAxis(degrees, {0, 1, 0}));
}

} // namespace BrixFramework
