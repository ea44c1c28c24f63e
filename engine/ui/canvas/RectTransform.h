#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rect.h"

#include <array>
#include <functional>
#include <vector>

namespace Engine {

// The rectangle of a UI object, placed within its parent's rectangle by anchors, pivot, anchored position
// and size delta. It sits beside the object's transform and keeps that transform's local position in line:
// the local position is the stored truth, the anchored position is read and written through it.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    std::string_view TypeName() const override { return "RectTransform"; }

    // The object's rect transform, added when missing.
    static RectTransform& Of(GameObject& go);

    // Raised when a rect whose values others drive must have them applied again.
    static inline Event<RectTransform*> reapplyDrivenProperties;
    // Marks the rect's layout for rebuild, so that the layout re-applies what it drives, then raises
    // reapplyDrivenProperties for the other drivers.
    static void SendReapplyDrivenProperties(RectTransform& driven);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In local space, the pivot at the origin.
    Rect GetRect() const;
    // The rectangle this one has inside a parent rectangle of `parentSize`.
    Rect RectWithin(Vector2 parentSize) const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Changes one side's size, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rect transform, or null at the top of a UI tree.
    RectTransform* ParentRect() const;
    // Rect transforms of the direct children, in sibling order.
    std::vector<RectTransform*> ChildRects() const;
    // Calls `f(RectTransform&)` for each of them, gathering nothing.
    template <class F> void ForEachChildRect(F&& f) const {
        const Transform& t = GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            if (auto* rt = t.GetChild(i).GetGameObject().GetComponent<RectTransform>()) {
                f(*rt);
            }
        }
    }

private:
    Vector2 AnchorReference() const;
    // Runs `edit`, then keeps this and every rect below at its anchored position and tells their
    // components the size may have changed.
    void EditRect(const std::function<void()>& edit);
    void CollectBelow(std::vector<std::pair<RectTransform*, Vector2>>& out) const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};

} // namespace Engine
