/*
 * Keeps a number within two bounds and maps it to and from a 0 to 1 position along the slider.
 * Pointer input goes through UpdateDrag to SetNormalizedValue and on to Set, where code changes
 * also arrive. Set limits and rounds the number, stores it, moves the fill and handle, and raises
 * the event last.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Passing the current value through Set again pulls it inside the new bound: a value of 2 with a
// new minimum of 5 becomes 5 and raises the event.
void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool v) {
    // Turning this on rounds the current value, so 2.6 becomes 3 with an event; turning it off
    // does not bring the fraction back.
    wholeNumbers = v;
    Set(value, true);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero, so they count as position 0. Bounds may also run
    // downwards: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return minValue == maxValue ? 0 : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(std::lerp(minValue, maxValue, v));
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its low bound first, so the bounds are sorted in case the minimum is the
    // larger one.
    float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    if (clamped == value) {
        return;
    }
    value = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

void Slider::UpdateVisuals() {
    int a = Axis();
    float n = Reversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (fillRect) {
        Vector2 lo = fillRect->AnchorMin(), hi = fillRect->AnchorMax();
        // The fill grows from the end where the value starts. At 0.3 it spans 0 to 0.3, or 0.7 to
        // 1 when reversed, and the handle sits at its moving edge.
        lo[a] = Reversed() ? n : 0;
        hi[a] = Reversed() ? 1 : n;
        fillRect->SetAnchorMin(lo);
        fillRect->SetAnchorMax(hi);
    }
    if (handleRect) {
        Vector2 lo = handleRect->AnchorMin(), hi = handleRect->AnchorMax();
        lo[a] = hi[a] = n;
        handleRect->SetAnchorMin(lo);
        handleRect->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // Positions are measured along the handle's parent, or along the slider's own rectangle when
    // there is none.
    RectTransform* area = handleRect ? handleRect->ParentRect() : nullptr;
    if (area == nullptr) {
        area = &RectTransform::Of(GetGameObject());
    }
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                          eventData.PressEventCamera());
    Rect r = area->GetRect();
    int a = Axis();
    if (!local || r.Size()[a] <= 0) {
        return;
    }
    // On an area 200 wide starting at -100, a pointer at -40 gives 60 / 200 = 0.3.
    float n = std::clamp(((*local)[a] - r.Min()[a]) / r.Size()[a], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base class handles selection and the pressed look first; the value then jumps to the
    // pointer without waiting for a drag.
    Selectable::OnPointerDown(eventData);
    if (IsLeft(eventData) && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsLeft(eventData) && IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

} // namespace Engine
