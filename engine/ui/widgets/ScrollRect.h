/*
 * Declares a scroll view whose pointer handlers, scrollbars and late update share one velocity and
 * one set of cached bounds. The handlers apply input as it arrives, and LateUpdate turns leftover
 * velocity and overshoot into motion, so content settles only while it keeps running. Callers may
 * set the position or velocity at any time; the value-changed event follows in the late update,
 * not inside the call.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/events/UIEvent.h"

namespace Engine {

class RectTransform;
class Scrollbar;

// Content dragged and scrolled inside a viewport, with elastic or clamped edges and inertia. Motion runs on
// unscaled time in the late update.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // Unrestricted content has no edges, Elastic content may pass them and is pulled back, and
    // Clamped content stops at them.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    std::string_view TypeName() const override { return "ScrollRect"; }

    // While unset, dragging, scrolling and the late update do nothing.
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // The smoothing time of the pull back to an edge, in seconds; smaller values return faster.
    float elasticity = 0.1f;
    // When off, the late update zeroes the velocity instead of coasting, including one given to
    // SetVelocity.
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the velocity left after one second
    float scrollSensitivity = 1;
    UIEvent<Vector2> onValueChanged;

    Ref<Scrollbar> HorizontalScrollbar() const { return horizontalScrollbar; }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Ref<Scrollbar> VerticalScrollbar() const { return verticalScrollbar; }
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    // 0..1 per axis: 0 shows the left or bottom end of the content.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // The late step: elastic return, inertia, then the value-changed event when anything moved.
    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& ViewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);

private:
    Bounds ContentBoundsInView() const;

    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    // Ids of the listeners added to the current bars, needed to remove them when a bar is
    // replaced.
    int horizontalListener = 0;
    int verticalListener = 0;
    // In units per second; sampled while dragging and used up by the late update.
    Vector2 velocity;
    bool dragging = false;
    // Lasts from a wheel event to the end of the next late update.
    bool scrolling = false;
    // The pointer in the view's local space and the content's anchored position, both taken when
    // the drag began.
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    // Both boxes are in the view's local space; the content's is widened to at least the view's
    // size.
    Bounds viewBounds;
    Bounds contentBounds;
    // The state at the last value-changed event, meaningful once hasPrevious is set.
    Bounds prevViewBounds;
    Bounds prevContentBounds;
    Vector2 prevPosition;
    bool hasPrevious = false;
};

} // namespace Engine
