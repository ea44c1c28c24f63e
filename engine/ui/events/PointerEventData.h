#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine {

// The state of one pointer (the mouse with one button, or one finger) as it is routed to handlers.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress; // the handler that got the press
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress; // the object under the pointer at the press
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    Camera* EnterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
    Camera* PressEventCamera() const { return pointerPressRaycast.camera.Get(); }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    void Use() { used = true; }
};

} // namespace Engine
