/*
 * Turns the current touches, or the mouse when there are none, into pointer events for the UI.
 * Each finger or mouse button has its own PointerEventData, which is updated with the position and
 * then taken through press, move and drag handling in that order.
 */
#include "engine/ui/StandaloneInputModule.h"

#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IScrollHandler.h"

namespace Engine {

namespace {

// The mouse's buttons use these pointer ids; fingers use their finger ids.
constexpr int kMouseLeftId = -1;

} // namespace

void StandaloneInputModule::Process() {
    if (Input::TouchCount() > 0) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
}

void StandaloneInputModule::ProcessTouches() {
    for (const Touch& touch : Input::Touches()) {
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        PointerEventData& data = PointerData(touch.fingerId);
        UpdatePointer(data, touch.position, pressed);
        // A finger has no button, so it counts as the left one and widgets that respond only to
        // left presses accept it.
        data.button = PointerEventData::InputButton::Left;
        ProcessPress(data, pressed, released, true);
        // The data goes only after the release is handled, and the move and drag steps are skipped
        // because they would use the removed entry.
        if (released) {
            RemovePointerData(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void StandaloneInputModule::ProcessMouse() {
    Vector2 position = Input::MousePosition();
    for (int button = 0; button < 3; ++button) {
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3, so each keeps its own press and drag
        // state.
        PointerEventData& data = PointerData(kMouseLeftId - button);
        UpdatePointer(data, position, false);
        data.button = static_cast<PointerEventData::InputButton>(button);
        data.scrollDelta = button == 0 ? Input::MouseScrollDelta() : Vector2{};
        ProcessPress(data, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), false);
        // Hover and scroll follow the left button's pointer only.
        if (button == 0) {
            ProcessMove(data);
        }
        ProcessDrag(data);
        if (button == 0 && data.scrollDelta.SqrMagnitude() > 0) {
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(), data,
                                                            &IScrollHandler::OnScroll);
        }
    }
}

} // namespace Engine
