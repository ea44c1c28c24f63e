/*
 * Moves a content rectangle inside a view and reports where it stands. Drag, wheel and scrollbar
 * input set the content's position directly, while LateUpdate adds the motion that goes on without
 * input: the pull back to an edge and the coasting after a drag. CalculateOffset works from the
 * cached viewBounds and contentBounds rather than the transforms, so UpdateBounds has to run
 * before it. LateUpdate ends by comparing bounds and position with those last reported, and on a
 * difference it updates the scrollbars and raises onValueChanged.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/ScrollMotion.h"
#include "engine/ui/widgets/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.size == b.size;
}

} // namespace

RectTransform& ScrollRect::ViewRect() const {
    return viewport ? *viewport : RectTransform::Of(GetGameObject());
}

void ScrollRect::OnEnable() {
    CanvasUpdateRegistry::EnsureScheduled();
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not resume: OnDrag acts only while this is set, and
    // LateUpdate holds back its own motion.
    dragging = false;
    scrolling = false;
    velocity = {};
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // The stored id belongs to the old bar, so it is removed before either is overwritten. Passing
    // null just detaches.
    if (horizontalScrollbar) {
        horizontalScrollbar->onValueChanged.RemoveListener(horizontalListener);
    }
    horizontalScrollbar = bar;
    if (bar != nullptr) {
        horizontalListener =
            bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 0); });
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (verticalScrollbar) {
        verticalScrollbar->onValueChanged.RemoveListener(verticalListener);
    }
    verticalScrollbar = bar;
    if (bar != nullptr) {
        verticalListener = bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 1); });
    }
}

// Takes the content's corners through world space into the view's local space, so scale and
// rotation are accounted for. The box starts at the first corner with no size and grows to hold
// the others. Content must be set.
Bounds ScrollRect::ContentBoundsInView() const {
    const RectTransform& view = ViewRect();
    Matrix4x4 toView = view.GetTransform().WorldToLocalMatrix();
    auto corners = content->GetWorldCorners();
    Bounds b{toView.MultiplyPoint3x4(corners[0]), {}};
    for (size_t i = 1; i < corners.size(); ++i) {
        b.Encapsulate(toView.MultiplyPoint3x4(corners[i]));
    }
    return b;
}

void ScrollRect::UpdateBounds() {
    Rect view = ViewRect().GetRect();
    viewBounds = {view.Center().ToVector3(), view.Size().ToVector3()};
    if (!content) {
        contentBounds = {};
        return;
    }
    contentBounds = ContentBoundsInView();
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    Vector3 size = contentBounds.size, center = contentBounds.center;
    Vector2 pivot = content->Pivot();
    Vector3 excess = viewBounds.size - size;
    // The pivot decides which side gets the padding. With a view 200 wide, content from 0 to 100
    // and pivot x 0, the center moves from 50 to 100 and the box spans 0 to 200, so the left edge
    // stays put.
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds.size.x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds.size.y;
    }
    contentBounds = {center, size};
}

// Returns the correction that closes the gap between content and view once the content has moved
// by delta; zero means no gap. With a view from 0 to 100 and content that would span 10 to 210,
// the x offset is -10. UpdateBounds makes the content at least as large as the view, so opposite
// edges can't both show a gap. The 0.001 margin absorbs rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector3 lo = contentBounds.Min(), hi = contentBounds.Max();
    if (horizontal) {
        float minOffset = viewBounds.Min().x - (lo.x + delta.x);
        float maxOffset = viewBounds.Max().x - (hi.x + delta.x);
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        float minOffset = viewBounds.Min().y - (lo.y + delta.y);
        float maxOffset = viewBounds.Max().y - (hi.y + delta.y);
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Moves the content on the enabled axes only, and refreshes the bounds after a move so that later
// calculations see it. Content must be set.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content->AnchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        // Pressing on coasting content stops it, even if no drag follows.
        velocity = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                          eventData.PressEventCamera());
    // Both starting points are kept so that OnDrag can work from the total pointer movement,
    // without adding up errors from event to event.
    pointerStartLocal = local.value_or(Vector2{});
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() ||
        !content) {
        return;
    }
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                          eventData.PressEventCamera());
    if (!local) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStartPosition + (*local - pointerStartLocal);
    // The bounds describe the content where it is now, so the offset is asked for relative to its
    // current position, not to where the drag began.
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) {
            // The full offset has just put the content back at its edge; this gives part of the
            // overshoot back. Dragged 100 past the left edge of a 100-unit view, the offset is
            // -100 and the content ends about 35.5 past it.
            position.x -= ScrollMotion::RubberDelta(offset.x, viewBounds.size.x);
        }
        if (offset.y != 0) {
            position.y -= ScrollMotion::RubberDelta(offset.y, viewBounds.size.y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1; // wheel up moves the content down
    // When a single axis is enabled, the stronger wheel direction drives it, so a sideways wheel
    // can scroll a vertical list.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) {
        delta.y = delta.x;
    }
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) {
        delta.x = delta.y;
    }
    if (eventData.IsPointerMoving()) {
        scrolling = true;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate brings it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    // With no delta this is the current overshoot. It is measured before this frame's motion and
    // also sizes the scrollbar handles below.
    Vector2 offset = CalculateOffset({});
    if (dt > 0 && !dragging && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                // Wheel scrolling in this frame makes the return three times slower, so the spring
                // fights the wheel less.
                float smoothTime = scrolling ? elasticity * 3 : elasticity;
                position[axis] = ScrollMotion::SmoothDamp(position[axis], position[axis] + offset[axis],
                                                          speed, smoothTime, dt);
                velocity[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to about 367 after half a second. Speeds below 1 count as
                // stopped, as the decay alone would never reach zero.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1) {
                    velocity[axis] = 0;
                }
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        // Inertia may have carried the content past an edge, so the new position is clipped before
        // it is applied.
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        // Must come before prevPosition is updated below, or the measured speed would be zero.
        // Blending smooths uneven pointer movement: a frame of 0.02 s takes 20% of the new speed,
        // and one of 0.1 s or more takes all of it.
        Vector2 newVelocity = (content->AnchoredPosition() - prevPosition) / dt;
        velocity = Vector2::Lerp(velocity, newVelocity, Vector2::One() * std::min(1.0f, dt * 10));
    }
    // The first pass reports even if nothing moved, because there is no earlier state to compare
    // with.
    if (!hasPrevious || !SameBounds(viewBounds, prevViewBounds) ||
        !SameBounds(contentBounds, prevContentBounds) || content->AnchoredPosition() != prevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        prevPosition = content->AnchoredPosition();
        prevViewBounds = viewBounds;
        prevContentBounds = contentBounds;
        hasPrevious = true;
    }
    scrolling = false;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Vector2 normalized = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
        if (bar == nullptr) {
            continue;
        }
        float contentSize = axis == 0 ? contentBounds.size.x : contentBounds.size.y;
        float viewSize = axis == 0 ? viewBounds.size.x : viewBounds.size.y;
        // The handle covers the visible share of the content and shrinks on overshoot: view 100,
        // content 400 and overshoot 20 give 0.2 instead of 0.25.
        bar->SetSize(
            contentSize > 0 ? std::clamp((viewSize - std::abs(offset[axis])) / contentSize, 0.0f, 1.0f) : 1);
        // Set without notifying, as the bar's listener would call SetNormalizedPosition and move
        // the content in turn.
        bar->SetValueWithoutNotify(normalized[axis]);
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float contentMin = axis == 0 ? contentBounds.Min().x : contentBounds.Min().y;
        float viewMin = axis == 0 ? viewBounds.Min().x : viewBounds.Min().y;
        float hidden =
            (axis == 0 ? contentBounds.size.x - viewBounds.size.x : contentBounds.size.y - viewBounds.size.y);
        // With nothing hidden there is no range to divide by, so the answer is one end or the
        // other.
        if (hidden <= 0) {
            out[axis] = viewMin > contentMin ? 1.0f : 0.0f;
        } else {
            // With 300 units hidden and the content starting 75 before the view, this is 0.25. It
            // isn't clamped, so overshoot gives values outside 0 to 1.
            out[axis] = (viewMin - contentMin) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// The inverse of NormalizedPosition on one axis: it finds where the content's lower edge should be
// and shifts the local position by the difference. With 300 units hidden, 0.25 puts that edge 75
// before the view's.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content) {
        return;
    }
    UpdateBounds();
    float contentMin = axis == 0 ? contentBounds.Min().x : contentBounds.Min().y;
    float viewMin = axis == 0 ? viewBounds.Min().x : viewBounds.Min().y;
    float hidden =
        axis == 0 ? contentBounds.size.x - viewBounds.size.x : contentBounds.size.y - viewBounds.size.y;
    float wantedMin = viewMin - value * hidden;
    Vector3 local = content->GetTransform().LocalPosition();
    float current = axis == 0 ? local.x : local.y;
    float target = current + wantedMin - contentMin;
    // Differences up to 0.01 are ignored and leave the velocity alone. A real move clears it, so
    // old inertia doesn't carry the content away from the requested place.
    if (std::abs(current - target) > 0.01f) {
        (axis == 0 ? local.x : local.y) = target;
        content->GetTransform().SetLocalPosition(local);
        velocity[axis] = 0;
        UpdateBounds();
    }
}

} // namespace Engine
