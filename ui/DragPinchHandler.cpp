/*
 * Turns pointer events into drag, pinch and click reports. OnPointerDown gives fingers one of two
 * slots, OnDrag moves the slot's current position to its previous one and reports from both, and
 * OnPointerUp frees the slot and decides on a click once the last finger lifts.
 */
#include "ui/DragPinchHandler.h"

#include "engine/core/Time.h"
#include "engine/ui/events/PointerEventData.h"

namespace Quern::UI {

void DragPinchHandler::OnPointerDown(Engine::PointerEventData& eventData) {
    // Holds the count before this finger. A third finger gets no slot but is still counted, so a
    // click waits for its release too.
    const int n = countFingersDown++;
    if (n == 0) {
        if (firstFinger == InvalidFinger) {
            firstFinger = eventData.pointerId;
            curPosFirst = prevPosFirst = eventData.position;
            timeFirstDown = Engine::Time::RealtimeSinceStartup();
        }
        secondFinger = InvalidFinger;
    } else if (n == 1) {
        secondFinger = eventData.pointerId;
        curPosSecond = prevPosSecond = eventData.position;
        timeSecondDown = Engine::Time::RealtimeSinceStartup();
    }
}

void DragPinchHandler::OnDrag(Engine::PointerEventData& eventData) {
    const int id = eventData.pointerId;
    if (id != firstFinger && id != secondFinger) {
        return;
    }
    hasDragged = true;
    if (id == firstFinger) {
        prevPosFirst = curPosFirst;
        curPosFirst = eventData.position;
    } else {
        prevPosSecond = curPosSecond;
        curPosSecond = eventData.position;
    }
    if (firstFinger == InvalidFinger || secondFinger == InvalidFinger) {
        Report("OnDrag", curPosFirst - prevPosFirst);
        return;
    }
    const Engine::Vector2 d = curPosSecond - curPosFirst;
    const Engine::Vector2 change = d - (prevPosSecond - prevPosFirst);
    // The signs make moving apart positive on either side: if the second finger goes from x = -100
    // to -110 with the first resting at 0, change.x is -10 and the report is +10.
    const float sx = d.x > 0 ? 1.0f : -1.0f;
    const float sy = d.y > 0 ? 1.0f : -1.0f;
    Report("OnPinch", {sx * change.x, sy * change.y});
}

void DragPinchHandler::OnPointerUp(Engine::PointerEventData& eventData) {
    // A finger that went down before the handler was enabled is not counted.
    if (countFingersDown == 0) {
        return;
    }
    --countFingersDown;
    const int id = eventData.pointerId;
    if (id == firstFinger) {
        if (secondFinger == InvalidFinger) {
            firstFinger = InvalidFinger;
            curPosFirst = prevPosFirst = {};
        } else {
            // The remaining finger takes over the first slot with its own positions, so its next
            // drag doesn't jump from where the lifted finger was.
            firstFinger = secondFinger;
            curPosFirst = curPosSecond;
            prevPosFirst = prevPosSecond;
            secondFinger = InvalidFinger;
            curPosSecond = prevPosSecond = {};
        }
    } else if (id == secondFinger) {
        secondFinger = InvalidFinger;
        curPosSecond = prevPosSecond = {};
    }
    if (countFingersDown == 0) {
        // Read before Reset clears it; Reset comes before Report so that the callback finds no
        // finger down.
        const bool dragged = hasDragged;
        Reset();
        if (!dragged) {
            Report("OnClick", {});
        }
    }
}

void DragPinchHandler::OnDisable() {
    // A disabled handler hears no releases: start from no finger when enabled again.
    Reset();
}

void DragPinchHandler::Reset() {
    countFingersDown = 0;
    firstFinger = secondFinger = InvalidFinger;
    curPosFirst = prevPosFirst = curPosSecond = prevPosSecond = {};
    timeFirstDown = timeSecondDown = 0;
    hasDragged = false;
}

void DragPinchHandler::Report(std::string_view type, Engine::Vector2 value) {
    if (Callback) {
        Callback(type, value);
    }
}

} // namespace Quern::UI
