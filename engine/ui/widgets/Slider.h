/*
 * Declares a widget whose setters all lead to one private Set, which keeps the stored value within
 * its bounds, while the direction alone decides which axis and which end the value is measured
 * from.
 */
#pragma once

#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class RectTransform;

// A value between a minimum and a maximum, set by code or by dragging along the slider.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Axis and Reversed split this into two separate questions, so a new direction has to be
    // handled in both.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    std::string_view TypeName() const override { return "Slider"; }

    // Receives the value after clamping and rounding, not the one that was asked for.
    UIEvent<float> onValueChanged;
    // Both rectangles are optional, and only their anchors along the slider's axis are changed.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float MinValue() const { return minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool v);
    float Value() const { return value; }
    // Clamped to the range, rounded when whole numbers.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // The result indexes a Vector2: 0 is x and 1 is y.
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    // True when the value grows towards the low end of the axis, in which case positions are
    // mirrored as 1 - n.
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

} // namespace Engine
