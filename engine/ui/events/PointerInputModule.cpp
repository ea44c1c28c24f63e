/*
 * Turns each pointer's position and button changes into handler calls. An input module fetches the
 * pointer's lasting record with PointerData, refreshes position and hit with UpdatePointer, then
 * runs ProcessPress, ProcessMove and ProcessDrag, which all read that hit. The record carries the
 * pressed object, drag candidate and hovered chain from one frame to the next. UpdatePointer must
 * come first, or the steps act on the previous frame's hit.
 */
#include "engine/ui/events/PointerInputModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IDropHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/ISelectHandler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Two presses on the same handler within this many seconds count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// Climbs from `a` until it meets `b` or an ancestor of `b`. For Panel/Button/Label and
// Panel/Button/Icon that is Button; if `b` lies below `a` it is `a` itself. Null when either is
// null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    for (Transform* t = &a->GetTransform(); t != nullptr; t = t->Parent()) {
        if (&b->GetTransform() == t || b->GetTransform().IsChildOf(*t)) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

} // namespace

EventSystem& PointerInputModule::System() const {
    // Adds an event system when the object lacks one, so the reference is valid even on a bare
    // object.
    return GetGameObject().GetOrAddComponent<EventSystem>();
}

const PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() ? &it->second : nullptr;
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : pointers) {
        // An id of -1 matches all pointers, so a finger over the UI also answers true.
        if ((pointerId == -1 || id == pointerId) && data.pointerEnter) {
            return true;
        }
    }
    return false;
}

MoveDirection PointerInputModule::DetermineMoveDirection(Vector2 move, float deadZone) {
    if (move.SqrMagnitude() < deadZone * deadZone) {
        return MoveDirection::None;
    }
    // On an exact diagonal the vertical axis wins: (1, 1) gives Up and (1, -1) gives Down.
    if (std::abs(move.x) > std::abs(move.y)) {
        return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    }
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

AxisEventData& PointerInputModule::GetAxisEventData(Vector2 move, float deadZone) {
    // The one record is reused, so it is reset to clear the last event's used flag. The returned
    // reference shows the new contents after the next call.
    axisData = AxisEventData{};
    axisData.moveVector = move;
    axisData.moveDir = DetermineMoveDirection(move, deadZone);
    return axisData;
}

PointerEventData& PointerInputModule::PointerData(int pointerId) {
    // An existing record is kept with its press and hover state. Map references stay valid while
    // other pointers are added, until this id is removed.
    auto [it, added] = pointers.try_emplace(pointerId);
    it->second.pointerId = pointerId;
    return it->second;
}

RaycastResult PointerInputModule::FirstRaycast(Vector2 position) const {
    auto hits = System().RaycastAll(position);
    return hits.empty() ? RaycastResult{} : std::move(hits.front());
}

void PointerInputModule::UpdatePointer(PointerEventData& data, Vector2 position, bool pressedNow) {
    UpdatePointer(data, position, pressedNow, FirstRaycast(position));
}

void PointerInputModule::UpdatePointer(PointerEventData& data, Vector2 position, bool pressedNow,
                                       const RaycastResult& hit) {
    // Must run before the position is overwritten. A finger that has just landed has no earlier
    // position of its own, so its delta is zero rather than a jump from the stored one.
    data.delta = pressedNow ? Vector2{} : position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = hit;
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, PointerEventData& data) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Comparing the nearest select handler, not the hit object, keeps a button selected when its
    // label is pressed. Pressing empty space gives null and clears the selection. The new object
    // is not selected here.
    if (selectable != System().CurrentSelectedGameObject()) {
        System().SetSelectedGameObject(nullptr, &data);
    }
}

void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released,
                                      bool leavesOnRelease) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    // Press and release are tested separately, so a tap that begins and ends within one frame runs
    // both parts in order.
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, data);
        // A finger has no hover before it lands, so enter is sent here, ahead of the down event.
        if (data.pointerEnter != currentOverGo) {
            HandlePointerExitAndEnter(data, currentOverGo);
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, data, &IPointerDownHandler::OnPointerDown);
        if (newPressed == nullptr) {
            // Without a down handler the click handler becomes the pressed object; otherwise the
            // release would have nothing to match and no click would be sent.
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        }
        float now = Time::UnscaledTime();
        // The gap is measured from the previous press, not the first: presses at 1.0, 1.2 and 1.45
        // seconds on one handler count 1, 2, 3, and another at 2.0 starts again at 1.
        if (newPressed != nullptr && newPressed == data.lastPress.Get() &&
            now - data.clickTime < kMultiClickSeconds) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.lastPress = newPressed;
        data.rawPointerPress = currentOverGo;
        // Only a candidate so far; ProcessDrag decides when the drag begins.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (!released) {
        return;
    }
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the release to be over the handler that was pressed. When it is sent, no drop
    // follows, even if a drag was under way.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress.Get(), data,
                                                     &IPointerClickHandler::OnPointerClick);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, data, &IDropHandler::OnDrop);
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The end of the drag comes after the drop, and the drag fields are cleared last, so both
    // handlers can still read what was dragged.
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (leavesOnRelease) {
        HandlePointerExitAndEnter(data, nullptr);
    } else if (currentOverGo != data.pointerEnter.Get()) {
        // Hover was frozen during the drag; catch up with where the mouse is now.
        HandlePointerExitAndEnter(data, nullptr);
        // The pointer has left everything by now, so this enters the whole chain up to the top.
        // Parents common to both places therefore get an exit and an enter.
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        float threshold = static_cast<float>(System().pixelDragThreshold);
        // Measured from the press position, so slow movement adds up. With a threshold of 10, an
        // offset of (6, 8) gives 100 against 100 and starts the drag. A handler may clear
        // useDragThreshold on the potential-drag event to start at the first movement.
        if (!data.useDragThreshold ||
            (data.pressPosition - data.position).SqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data,
                                                      &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) {
        return;
    }
    // A drag that is not also the pressed handler ends the press: no click will follow.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data,
                                                  &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        // With this null, the up calls here on later frames and at release have no target, so the
        // handler is told of the release once.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Also reached in the frame the drag begins, right after OnBeginDrag.
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (newEnter == nullptr || !data.pointerEnter) {
        // Iterates over a copy, since a handler may change the hovered list. This also sends the
        // remaining exits when the entered object has been destroyed.
        for (auto& h : std::vector<Ref<GameObject>>(data.hovered)) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter) {
        return;
    }
    // Objects from the common root upward stay hovered and hear nothing: moving from Panel/A to
    // Panel/B exits A and enters B. Moving from a child to its parent only sends exits.
    GameObject* root = CommonRoot(data.pointerEnter.Get(), newEnter);
    if (data.pointerEnter) {
        for (Transform* t = &data.pointerEnter->GetTransform(); t != nullptr; t = t->Parent()) {
            if (root != nullptr && t == &root->GetTransform()) {
                break;
            }
            GameObject* go = &t->GetGameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
            std::erase(data.hovered, Ref<GameObject>(go));
        }
    }
    // Set before the enter calls, so their handlers see the new object. The hovered list then
    // gains each object on the way up, with or without a handler.
    data.pointerEnter = newEnter;
    for (Transform* t = &newEnter->GetTransform(); t != nullptr; t = t->Parent()) {
        if (root != nullptr && t == &root->GetTransform()) {
            break;
        }
        GameObject* go = &t->GetGameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(go);
    }
}

} // namespace Engine
