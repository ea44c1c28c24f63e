/*
 * Computes a rectangle from anchors, pivot and size delta each time it is asked for, recursing up
 * through the parents. The position lives in the transform, and the anchored position is that
 * local position measured from a reference point in the parent's rectangle. Since a size, anchor
 * or pivot change can move that reference for the rect and those below it, such edits go through
 * EditRect, which saves anchored positions, applies the edit, restores the positions and then
 * notifies listeners.
 */
#include "engine/ui/canvas/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/ui/canvas/RectChangeListener.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

void RectTransform::SendReapplyDrivenProperties(RectTransform& driven) {
    LayoutRebuilder::MarkLayoutForRebuild(driven);
    reapplyDrivenProperties.Invoke(&driven);
}

RectTransform& RectTransform::Of(GameObject& go) {
    return go.GetOrAddComponent<RectTransform>();
}

// Looks at the direct parent alone: an object without a rect transform in between ends the chain.
RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

std::vector<RectTransform*> RectTransform::ChildRects() const {
    std::vector<RectTransform*> out;
    ForEachChildRect([&out](RectTransform& rt) { out.push_back(&rt); });
    return out;
}

// Without a parent rect the parent size is zero, so the size is the size delta alone.
Rect RectTransform::GetRect() const {
    RectTransform* parent = ParentRect();
    return RectWithin(parent != nullptr ? parent->GetRect().Size() : Vector2::Zero());
}

// With a parent 200 wide, anchors at 0 and 1, and a size delta of -20, the width is 180; a pivot
// of 0.5 then puts the left edge at -90.
Rect RectTransform::RectWithin(Vector2 parentSize) const {
    Vector2 size = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The point between the two anchors, at the pivot's fraction, in the parent's local space. For a
// parent spanning -100 to 100, anchors 0 and 1 and pivot 0.25 give -50.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    Rect pr = parent != nullptr ? parent->GetRect() : Rect{};
    Vector2 lo = pr.Min() + Vector2::Scale(pr.Size(), anchorMin);
    Vector2 hi = pr.Min() + Vector2::Scale(pr.Size(), anchorMax);
    return Vector2::Lerp(lo, hi, pivot);
}

Vector2 RectTransform::AnchoredPosition() const {
    return Vector2(GetTransform().LocalPosition()) - AnchorReference();
}

// Moves the object without resizing it, so listeners are not told. The local z is kept.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector2 p = AnchorReference() + v;
    GetTransform().SetLocalPosition(p.ToVector3(GetTransform().LocalPosition().z));
}

Vector3 RectTransform::AnchoredPosition3D() const {
    return AnchoredPosition().ToVector3(GetTransform().LocalPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Vector2 p = AnchorReference() + Vector2(v);
    GetTransform().SetLocalPosition(p.ToVector3(v.z));
}

// Adds a child before its own children; EditRect depends on that order when it restores positions.
// The positions must be read before the edit, while the old references still hold.
void RectTransform::CollectBelow(std::vector<std::pair<RectTransform*, Vector2>>& out) const {
    ForEachChildRect([&out](RectTransform& child) {
        out.emplace_back(&child, child.AnchoredPosition());
        child.CollectBelow(out);
    });
}

void RectTransform::EditRect(const std::function<void()>& edit) {
    // A listener may edit other rectangles: each nesting level has its own kept buffer.
    static ScratchBuffers<std::vector<std::pair<RectTransform*, Vector2>>> buffers;
    auto lease = buffers.Take();
    auto& placed = *lease;
    // This rect goes first because the references of those below depend on its new rectangle.
    placed.emplace_back(this, AnchoredPosition());
    CollectBelow(placed);
    edit();
    // Parents come before their children, so each child is placed in its parent's new rectangle.
    for (auto [rt, position] : placed) {
        rt->SetAnchoredPosition(position);
    }
    // A separate pass, so that the first listener already finds the whole subtree in place. It
    // reaches rects whose size did not change as well.
    for (auto [rt, position] : placed) {
        for (const auto& c : rt->GetGameObject().Components()) {
            // An earlier listener may have destroyed this component, so that is checked before the
            // call.
            if (auto* listener = dynamic_cast<RectChangeListener*>(c.get()); listener && !c->WasDestroyed()) {
                listener->OnRectTransformDimensionsChange();
            }
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // An equal value returns early, sparing the walk over the subtree and the notifications that
    // could mark graphics dirty.
    if (v == anchorMin) {
        return;
    }
    EditRect([&] { anchorMin = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax) {
        return;
    }
    EditRect([&] { anchorMax = v; });
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot) {
        return;
    }
    EditRect([&] { pivot = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta) {
        return;
    }
    EditRect([&] { sizeDelta = v; });
}

// Distance of the lower-left corner from the lower anchor. Position 10, size delta 40 and pivot
// 0.5 give -10 here and 30 for OffsetMax.
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// Moves the lower-left corner and leaves OffsetMax as it was. From the example of -10 and 30,
// setting 0 shifts by 10: the size delta becomes 30 and the position 15, and 15 + 15 is still 30.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 shift = v - OffsetMin();
    Vector2 position = AnchoredPosition() + Vector2::Scale(shift, Vector2::One() - pivot);
    SetSizeDelta(sizeDelta - shift);
    // Comes last because SetSizeDelta puts the old anchored position back.
    SetAnchoredPosition(position);
}

// The mirror case: the position takes the pivot's share of the shift, so OffsetMin holds. Going
// from 30 to 50 gives size delta 60 and position 20, and 20 - 30 is still -10.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 shift = v - OffsetMax();
    Vector2 position = AnchoredPosition() + Vector2::Scale(shift, pivot);
    SetSizeDelta(sizeDelta + shift);
    SetAnchoredPosition(position);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.y, 0}};
}

// Goes through the full matrix, so the corners follow rotation and scale and need not be
// axis-aligned.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    for (auto& c : corners) {
        c = m.MultiplyPoint3x4(c);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    RectTransform* parent = ParentRect();
    float parentSize = parent != nullptr ? parent->GetRect().Size()[a] : 0;
    Vector2 delta = sizeDelta;
    // Solves RectWithin for the size delta: a size of 150 in a parent of 200 with anchors 0 and 1
    // needs -50. The other axis keeps its value.
    delta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 position = AnchoredPosition();
    Vector2 lo = anchorMin, hi = anchorMax, delta = sizeDelta;
    lo[a] = anchor;
    hi[a] = anchor;
    delta[a] = size;
    // Places the pivot so that the near side sits `inset` inside the edge. For size 50, inset 10
    // and pivot 0.5 that is 35 from the left edge, or -35 from the right.
    position[a] = fromEnd ? -inset - size * (1 - pivot[a]) : inset + size * pivot[a];
    if (lo != anchorMin || hi != anchorMax || delta != sizeDelta) {
        // One edit for the three values, so the subtree is placed and notified once.
        EditRect([&] {
            anchorMin = lo;
            anchorMax = hi;
            sizeDelta = delta;
        });
    }
    // Needed even after EditRect, which restores the old anchored position, and when just the
    // inset changed.
    SetAnchoredPosition(position);
}

} // namespace Engine
