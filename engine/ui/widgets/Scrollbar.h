#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class RectTransform;

// A handle of a given size (0..1 of the track) at a value (0..1) along the track.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    std::string_view TypeName() const override { return "Scrollbar"; }

    UIEvent<float> onValueChanged;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // 0 or 1 for a continuous value, otherwise the number of positions.
    int numberOfSteps = 0;

    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size; }
    void SetSize(float v);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value = 0;
    float size = 0.2f;
    Vector2 offset; // from the handle's centre to the pointer at the start of a drag
};

} // namespace Engine
