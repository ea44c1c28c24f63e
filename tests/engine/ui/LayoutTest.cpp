/*
 * Checks the positions and sizes that the vertical, horizontal and grid layout groups give to the
 * children of a 200 × 300 panel. Each test configures a group, adds children, forces a canvas
 * update and only then reads the rectangles, because the layout is applied during that update.
 * Results are compared as insets from the panel's left and top edges, which keeps the expected
 * numbers independent of pivots.
 */
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "support/UIFixture.h"

#include <vector>

using namespace Engine;

namespace {

class LayoutTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform& canvas = MakeRect("canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        panel = &MakeRect("panel", &canvas);
        panel->SetSizeDelta({200, 300});
    }
    RectTransform& AddChild(float preferredWidth, float preferredHeight) {
        RectTransform& rt = MakeRect("child", panel);
        auto& e = rt.GetGameObject().AddComponent<LayoutElement>();
        e.preferredWidth = preferredWidth;
        e.preferredHeight = preferredHeight;
        return rt;
    }
    // Left and top insets of a child in the panel's rectangle.
    Vector2 Inset(const RectTransform& child) const {
        Rect p = panel->GetRect();
        auto corners = child.GetLocalCorners();
        // Both terms are in the panel's local space as long as the child is neither rotated nor
        // scaled. With y pointing up, the top inset is the panel's upper edge minus the child's:
        // for edges at 150 and 105 it is 45.
        Vector3 topLeft = child.GetTransform().LocalPosition() + corners[1];
        return {topLeft.x - p.x, p.YMax() - topLeft.y};
    }
    RectTransform* panel = nullptr;
};

} // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitterSizesThePanel) {
    auto& group = panel->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.spacing = 10;
    // The order is left, right, top, bottom: the checks below expect a left inset of 4, a top
    // inset of 5 and a width reduced by 4 + 6.
    group.padding = {4, 6, 5, 0};
    group.childForceExpandHeight = false;
    auto& fitter = panel->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // A braced list evaluates its elements from left to right, so the children become siblings in
    // this order, and the expected stacking depends on it.
    std::vector<RectTransform*> children{&AddChild(50, 30), &AddChild(-1, 40), &AddChild(80, 50)};
    Canvas::ForceUpdateCanvases();

    EXPECT_FLOAT_EQ(panel->GetRect().height, 5 + 30 + 40 + 50 + 2 * 10);
    // Each top is the previous top plus that child's height and the spacing: 5 + 30 + 10 = 45,
    // then 45 + 40 + 10 = 95.
    const float tops[] = {5, 45, 95};
    const float heights[] = {30, 40, 50};
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_VEC2_NEAR(Inset(*children[i]), 4, tops[i]);
        EXPECT_FLOAT_EQ(children[i]->GetRect().height, heights[i]);
        EXPECT_FLOAT_EQ(children[i]->GetRect().width, 200 - 10); // width forced to expand
    }

    // A disabled child leaves the layout on the next update.
    children[1]->GetGameObject().SetActive(false);
    PlayerLoop::RunFrame();
    // The third child moves up into the freed place, and one gap goes together with the disabled
    // child, so spacing counts only once in the height below.
    EXPECT_VEC2_NEAR(Inset(*children[2]), 4, 45);
    EXPECT_FLOAT_EQ(panel->GetRect().height, 5 + 30 + 50 + 10);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleSize) {
    auto& group = panel->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& fixed = AddChild(40, 20);
    RectTransform& flexible = AddChild(20, 20);
    flexible.GetGameObject().GetComponent<LayoutElement>()->flexibleWidth = 1;
    group.childForceExpandHeight = false;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(fixed.GetRect().width, 40);
    // The preferred widths take 40 + 20 = 60 of 200. The surplus of 140 goes to the only flexible
    // child: 20 + 140 = 160.
    EXPECT_FLOAT_EQ(flexible.GetRect().width, 160);
    EXPECT_VEC2_NEAR(Inset(flexible), 40, 140); // centred vertically: (300 - 20) / 2

    flexible.GetGameObject().GetComponent<LayoutElement>()->flexibleWidth = -1;
    group.SetDirty();
    Canvas::ForceUpdateCanvases();
    // The 60 wide row leaves 140 free, half of it on each side: 70.
    EXPECT_VEC2_NEAR(Inset(fixed), 70, 140); // no flexible child: the row is centred
}

TEST_F(LayoutTest, GridPlacesCellsByConstraint) {
    auto& grid = panel->GetGameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&MakeRect("cell", panel));
    }
    grid.SetDirty();
    Canvas::ForceUpdateCanvases();
    // Columns repeat every 50 + 10 = 60 and rows every 40 + 5 = 45; the fourth cell wraps to the
    // second row.
    const Vector2 insets[] = {{0, 0}, {60, 0}, {120, 0}, {0, 45}, {60, 45}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_VEC2_NEAR(Inset(*cells[i]), insets[i].x, insets[i].y);
        EXPECT_EQ(cells[i]->GetRect().Size(), grid.cellSize);
    }
    // Three columns and two gaps give 3 * 50 + 2 * 10 = 170; two rows and one gap give 2 * 40 + 5
    // = 85.
    EXPECT_FLOAT_EQ(grid.PreferredWidth(), 170);
    EXPECT_FLOAT_EQ(grid.PreferredHeight(), 85);

    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    grid.startAxis = GridLayoutGroup::Axis::Vertical;
    grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 2;
    grid.SetDirty();
    Canvas::ForceUpdateCanvases();
    // Three columns of two, filled top to bottom from the right.
    EXPECT_VEC2_NEAR(Inset(*cells[0]), 120, 0);
    EXPECT_VEC2_NEAR(Inset(*cells[1]), 120, 45);
    EXPECT_VEC2_NEAR(Inset(*cells[4]), 0, 0);
}
