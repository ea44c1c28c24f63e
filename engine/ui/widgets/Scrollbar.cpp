/*
 * Turns a raw position and a handle size into anchors for the handle rectangle, and turns pointer
 * drags back into a position. Code and drags both end in Set, which clamps, compares, moves the
 * handle and then raises the event. The raw value is kept unrounded, and Value applies the steps
 * whenever it is read. OnBeginDrag must run before OnDrag, because it records where on the handle
 * the pointer took hold.
 */
#include "engine/ui/widgets/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Scrollbar::Value() const {
    // With 5 steps there are 4 gaps, so a raw 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        return std::round(value * steps) / steps;
    }
    return value;
}

void Scrollbar::SetSize(float v) {
    size = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    // Stepped values are compared, so a move within one step is stored but raises no event.
    float old = Value();
    value = std::clamp(v, 0.0f, 1.0f);
    if (old == Value()) {
        return;
    }
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(Value());
    }
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) {
        return;
    }
    int a = Axis();
    // The handle's low edge runs from 0 to 1 - size, which keeps it inside the track. Value 0.25
    // with size 0.2 gives anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float lo = Value() * (1 - size);
    if (Reversed()) {
        lo = 1 - lo - size;
    }
    Vector2 mn = handleRect->AnchorMin(), mx = handleRect->AnchorMax();
    mn[a] = lo;
    mx[a] = lo + size;
    handleRect->SetAnchorMin(mn);
    handleRect->SetAnchorMax(mx);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    offset = {};
    if (!handleRect || !IsLeft(eventData)) {
        return;
    }
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *handleRect, eventData.pressPosition, eventData.PressEventCamera());
    // A press outside the handle leaves the offset at zero, so the handle then centres on the
    // pointer.
    if (local && handleRect->GetRect().Contains(*local)) {
        offset = *local - handleRect->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!handleRect || !IsLeft(eventData) || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    RectTransform* track = handleRect->ParentRect();
    if (track == nullptr) {
        return;
    }
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                          eventData.PressEventCamera());
    if (!local) {
        return;
    }
    int a = Axis();
    Rect r = track->GetRect();
    float handleLength = r.Size()[a] * size;
    float travel = r.Size()[a] - handleLength;
    // A handle as long as the track has nowhere to go, and the division below would be by zero.
    if (travel <= 0) {
        return;
    }
    // On a track 200 long with size 0.2 the handle is 40 and the travel 160. A pointer 100 from
    // the start with no offset gives 80 / 160 = 0.5.
    float corner = ((*local) - offset)[a] - r.Min()[a] - handleLength / 2;
    float n = std::clamp(corner / travel, 0.0f, 1.0f);
    SetValue(Reversed() ? 1 - n : n);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

} // namespace Engine
