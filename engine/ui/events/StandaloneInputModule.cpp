/*
 * Reads touches, mouse and keys each frame and turns them into UI events. Process first offers the
 * selected object its update event, then handles either touches or the mouse, and last sends move
 * and then submit or cancel to whatever is selected by that time. A used event stops the keyboard
 * steps after it but never the pointer steps. Pointer records persist in the base class, while the
 * move repeat state is kept here.
 */
#include "engine/ui/events/StandaloneInputModule.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/ICancelHandler.h"
#include "engine/ui/events/IMoveHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/events/ISubmitHandler.h"
#include "engine/ui/events/IUpdateSelectedHandler.h"

namespace Engine {

namespace {

// The mouse's buttons use these pointer ids; fingers use their finger ids.
constexpr int kMouseLeftId = -1;
// A move vector shorter than this sends no move event.
constexpr float kMoveDeadZone = 0.6f;

bool AnyArrowDown() {
    return Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow) ||
           Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow);
}

} // namespace

void StandaloneInputModule::Process() {
    bool used = SendUpdateEventToSelectedObject();
    // Pointers first: a press may change the selection that the keys then act on.
    if (Input::TouchCount() > 0) {
        // The mouse is left alone while there are touches, so one frame never drives both kinds of
        // pointer.
        ProcessTouches();
    } else {
        ProcessMouse();
    }
    if (System().sendNavigationEvents) {
        if (!used) {
            used = SendMoveEventToSelectedObject();
        }
        if (!used) {
            SendSubmitEventToSelectedObject();
        }
    }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    GameObject* selected = System().CurrentSelectedGameObject();
    if (selected == nullptr) {
        return false;
    }
    // A fresh record each time, so a used flag from an earlier frame cannot block this frame's
    // keys.
    PointerEventData data;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used;
}

Vector2 StandaloneInputModule::RawMoveVector() {
    auto axis = [](KeyCode negative, KeyCode positive) {
        // Opposite keys held together cancel out: left and right give 1 - 1 = 0.
        return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
    };
    return {axis(KeyCode::LeftArrow, KeyCode::RightArrow), axis(KeyCode::DownArrow, KeyCode::UpArrow)};
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    float now = Time::UnscaledTime();
    Vector2 move = RawMoveVector();
    if (move.x == 0 && move.y == 0) {
        // Letting go of the keys ends the repeat series.
        consecutiveMoveCount = 0;
        return false;
    }
    // A fresh press moves at once; a held key repeats after the delay, then at the action rate.
    bool similarDir = move.x * lastMoveVector.x + move.y * lastMoveVector.y > 0;
    bool allow = AnyArrowDown();
    if (!allow) {
        // The long delay applies only after the first move of a series. With a delay of 0.5 and 10
        // actions a second, a key held from time 0 moves at 0, just after 0.5, then about every
        // 0.1 seconds.
        allow = similarDir && consecutiveMoveCount == 1 ? now > prevActionTime + repeatDelay
                                                        : now > prevActionTime + 1 / inputActionsPerSecond;
    }
    if (!allow) {
        return false;
    }
    AxisEventData& data = GetAxisEventData(move, kMoveDeadZone);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoveCount = 0;
        return false;
    }
    // With nothing selected this does nothing, yet the repeat timing below still advances.
    ExecuteEvents::Execute<IMoveHandler>(System().CurrentSelectedGameObject(), data,
                                         &IMoveHandler::OnMoveEvent);
    // Turning restarts the series, so the new direction waits the long delay again. Right to up
    // has a dot product of 0 and counts as a turn; right to right-and-up has 1 and does not.
    if (!similarDir) {
        consecutiveMoveCount = 0;
    }
    ++consecutiveMoveCount;
    prevActionTime = now;
    lastMoveVector = move;
    return data.used;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    GameObject* selected = System().CurrentSelectedGameObject();
    if (selected == nullptr) {
        return false;
    }
    // Submit and cancel share this record, and both are sent if their keys go down in the same
    // frame.
    PointerEventData data;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        ExecuteEvents::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        ExecuteEvents::Execute<ICancelHandler>(selected, data, &ICancelHandler::OnCancel);
    }
    return data.used;
}

void StandaloneInputModule::ProcessTouches() {
    for (const Touch& touch : Input::Touches()) {
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        PointerEventData& data = PointerData(touch.fingerId);
        UpdatePointer(data, touch.position, pressed);
        data.button = PointerEventData::InputButton::Left;
        // A lifted finger hovers nowhere, so the release also sends the exits.
        ProcessPress(data, pressed, released, true);
        if (released) {
            // Forgets the finger, so a later touch with the same id starts clean. `data` refers to
            // the erased record from here on, hence the skip of move and drag.
            RemovePointerData(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void StandaloneInputModule::ProcessMouse() {
    Vector2 position = Input::MousePosition();
    // The buttons share the pointer's position, so one cast serves them all.
    const RaycastResult hit = FirstRaycast(position);
    for (int button = 0; button < 3; ++button) {
        // Left, right and middle get ids -1, -2 and -3, so each button keeps its own press and
        // drag state.
        PointerEventData& data = PointerData(kMouseLeftId - button);
        // Passing false keeps the real movement, as the mouse has a position before any press;
        // ProcessPress zeroes the delta itself on a press.
        UpdatePointer(data, position, false, hit);
        data.button = static_cast<PointerEventData::InputButton>(button);
        data.scrollDelta = button == 0 ? Input::MouseScrollDelta() : Vector2{};
        ProcessPress(data, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), false);
        // Hover and scroll follow the left button's pointer only.
        if (button == 0) {
            ProcessMove(data);
        }
        ProcessDrag(data);
        if (button == 0 && data.scrollDelta.SqrMagnitude() > 0) {
            // The event climbs to the nearest scroll handler, so the wheel over a row can reach
            // the list around it.
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(), data,
                                                            &IScrollHandler::OnScroll);
        }
    }
}

} // namespace Engine
