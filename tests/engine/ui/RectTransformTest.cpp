/*
 * Checks how anchors, pivot, size delta and anchored position combine into a rectangle and a local
 * position, and how the convenience setters convert back to those values. Every test places
 * children under a 400 × 300 parent and reads the results straight after the setters, with no
 * canvas update in between. The last test goes on to world corners, screen points and bounds under
 * a moved and scaled parent.
 */
#include "engine/ui/canvas/RectTransformUtility.h"
#include "support/UIFixture.h"

using namespace Engine;

namespace {

class RectTransformTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        parent = &MakeRect("parent");
        // With a centred pivot the parent spans -200 to 200 and -150 to 150 in its own space,
        // which the expected positions build on.
        parent->SetSizeDelta({400, 300});
    }
    RectTransform* parent = nullptr;
};

} // namespace

TEST_F(RectTransformTest, RectFollowsAnchorsPivotAndSizeDelta) {
    // The size is the anchor span times the parent's size plus sizeDelta, and rect starts at minus
    // pivot times size. In the first case 400 - 20 = 380 and -0.5 * 380 = -190. The local position
    // is the anchor point plus the anchored offset: in the second case (-200, 150) + (10, -5) =
    // (-190, 145).
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        Vector2 localPosition;
    };
    const Case cases[] = {
        // Stretched with a 10 × 20 inset on each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -130, 380, 260}, {0, 0}},
        // Pinned to the top-left corner by its own top-left corner.
        {{0, 1}, {0, 1}, {0, 1}, {50, 20}, {10, -5}, {0, -20, 50, 20}, {-190, 145}},
        // Stretched across the bottom, pivot at the bottom centre.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 8}, {-200, 0, 400, 40}, {0, -142}},
        // Centred, pivot at the bottom-right.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {80, 60}, {-3, 4}, {-80, 0, 80, 60}, {-3, 4}},
    };
    for (const auto& c : cases) {
        RectTransform& child = MakeRect("child", parent);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchored);
        EXPECT_EQ(child.GetRect(), c.rect);
        EXPECT_VEC2_NEAR(Vector2(child.GetTransform().LocalPosition()), c.localPosition.x, c.localPosition.y);
        EXPECT_VEC2_NEAR(child.AnchoredPosition(), c.anchored.x, c.anchored.y);
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeSetters) {
    RectTransform& child = MakeRect("child", parent);
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    child.SetSizeDelta({-20, -40});
    child.SetAnchoredPosition({5, 0});
    // The offsets are the distances of the corners from their anchors: the lower one is 5 + 20 / 2
    // = 15, the upper one 5 - 20 / 2 = -5.
    EXPECT_VEC2_NEAR(child.OffsetMin(), 15, 20);
    EXPECT_VEC2_NEAR(child.OffsetMax(), -5, -20);

    child.SetOffsetMin({30, 10});
    EXPECT_VEC2_NEAR(child.OffsetMin(), 30, 10);
    EXPECT_VEC2_NEAR(child.OffsetMax(), -5, -20);
    // Only the lower-left corner moved, so the size becomes 400 - 30 - 5 = 365 by 300 - 10 - 20 =
    // 270.
    EXPECT_EQ(child.GetRect().Size(), (Vector2{365, 270}));

    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The anchors still span the parent's full 400, so a width of 100 needs a delta of 100 - 400.
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -300);
    EXPECT_FLOAT_EQ(child.GetRect().width, 100);

    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 12, 30);
    EXPECT_FLOAT_EQ(child.GetRect().height, 30);
    auto corners = child.GetWorldCorners();
    EXPECT_NEAR(corners[1].y, 150 - 12, 1e-3); // top edge 12 below the parent's
}

TEST_F(RectTransformTest, ParentResizeKeepsChildrenAnchored) {
    RectTransform& stretched = MakeRect("stretched", parent);
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetSizeDelta({-20, -20});
    RectTransform& corner = MakeRect("corner", &stretched);
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-10, -10});

    parent->SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(stretched.GetRect().width, 580);
    EXPECT_VEC2_NEAR(corner.AnchoredPosition(), -10, -10);
    // The resize passes through two levels: stretched is now 580 × 280, its top-right corner lies
    // at (290, 140), and the offset of -10 gives (280, 130).
    EXPECT_VEC2_NEAR(Vector2(corner.GetTransform().LocalPosition()), 280, 130);
    // The pivot moves the rectangle around the anchored point, not the point itself.
    corner.SetPivot({0, 0});
    EXPECT_VEC2_NEAR(corner.AnchoredPosition(), -10, -10);
    EXPECT_EQ(corner.GetRect(), (Rect{0, 0, 100, 100}));
}

TEST_F(RectTransformTest, WorldCornersScreenPointsAndRelativeBounds) {
    parent->GetTransform().SetPosition({100, 50, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& child = MakeRect("child", parent);
    child.SetSizeDelta({40, 20});
    child.SetAnchoredPosition({50, 0});
    auto corners = child.GetWorldCorners();
    // In the parent's space the child spans 30 to 70 and -10 to 10; the scale of 2 is applied
    // before the parent's position is added.
    EXPECT_VEC3_NEAR(corners[0], 100 + 2 * 30, 50 - 20, 0);
    EXPECT_VEC3_NEAR(corners[2], 100 + 2 * 70, 50 + 20, 0);

    // Overlay: screen pixels are world units.
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {200, 60}, nullptr);
    ASSERT_TRUE(local);
    // Undoing position and scale turns (200, 60) into (50, 5) in the parent, and subtracting the
    // child's position leaves (0, 5).
    EXPECT_VEC2_NEAR(*local, 0, 5);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {200, 60}, nullptr));
    // The child's right edge is at 240 on screen, so 241 is just outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {141 + 100, 60}, nullptr));

    RectTransform& grandchild = MakeRect("grandchild", &child);
    grandchild.SetSizeDelta({10, 10});
    grandchild.SetAnchoredPosition({30, 0}); // pokes out of the child's right edge
    Bounds b = RectTransformUtility::CalculateRelativeRectTransformBounds(*parent, child);
    EXPECT_VEC3_NEAR(b.Min(), 30, -10, 0);
    // The bounds include descendants: the grandchild's centre is at 50 + 30 = 80 and its right
    // edge at 85, past the child's 70. They are in the parent's own space, so its scale doesn't
    // show.
    EXPECT_VEC3_NEAR(b.Max(), 85, 10, 0);
}
