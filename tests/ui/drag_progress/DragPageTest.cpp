/*
 * Drives a draggable page panel with made-up pointer events and checks where it comes to rest and
 * what its Lua function is told. A drag shorter than NextPixel along the active axis tweens back
 * to the rest position. A longer one stays where it ended and calls the function with 0 for a
 * positive direction or 1 for a negative one. Most tests call the drag handlers directly and then
 * step frames to let tweens finish; the last goes through injected mouse input.
 */
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/PointerEventData.h"
#include "kits/Tween.h"
#include "support/DragAndProgressFixture.h"
#include "ui/UIDragPage.h"
#include "ui/UIToLuaBridge.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Engine::Vector2;
using Quern::UI::UIDragPage;

class DragPageTest : public DragAndProgressFixture {
protected:
    void SetUp() override {
        DragAndProgressFixture::SetUp();
        ctrl = &Clone("Widgets");
        page = ctrl->GetControl<UIDragPage>("View/Page");
        // A fatal failure here keeps the test body from running, so the tests can use page
        // unchecked.
        ASSERT_NE(page, nullptr);
        rect = &Engine::RectTransform::Of(page->GetGameObject());
        Frames(1); // the canvas lays itself over the screen
        const auto* view = ctrl->GetControl<Engine::RectTransform>("View");
        // Read only after the layout frame, because the canvas decides where the view lies on the
        // screen.
        centre = Engine::RectTransformUtility::WorldToScreenPoint(nullptr, view->GetTransform().Position());
        Run("page = ctrl:GetControl(29, 'View/Page') "
            "page:SetNextPageFunction(function(d) Log('page', d) end)");
    }

    // Offsets are in screen pixels, and the expected positions assume that one pixel moves the
    // panel by one unit.
    Engine::PointerEventData At(Vector2 offset) const {
        Engine::PointerEventData e;
        e.position = centre + offset;
        return e;
    }
    // A drag from the view's centre by `offset`, ended there.
    void Swipe(Vector2 offset) {
        auto e = At({});
        page->OnBeginDrag(e);
        e = At(offset);
        page->OnDrag(e);
        page->OnEndDrag(e);
    }
    Vector2 Pos() const { return rect->AnchoredPosition(); }

    Quern::UI::UIController* ctrl = nullptr;
    UIDragPage* page = nullptr;
    Engine::RectTransform* rect = nullptr;
    Vector2 centre;
};

TEST_F(DragPageTest, CreationPutsThePanelAtItsRestPosition) {
    EXPECT_EQ(Pos(), (Vector2{0, 0})); // the template placed it at (50, 5)
    EXPECT_EQ(page->nowSize, (Vector2{400, 300}));
    EXPECT_EQ(page->NextPixel, 60);
    EXPECT_FLOAT_EQ(page->BackTime, 0.3f);
    EXPECT_EQ(*Run("return tostring(page.IsVertical) .. ' ' .. page.NextPixel")[0].AsString(), "false 60");
    // Scripts write the settings too, and the same page compares equal through either handle.
    Run("page.IsVertical = true page.NextPixel = 80 page.BackTime = 0.5");
    EXPECT_TRUE(page->IsVertical);
    EXPECT_EQ(page->NextPixel, 80);
    EXPECT_FLOAT_EQ(page->BackTime, 0.5f);
    EXPECT_EQ(*Run("return tostring(page == ctrl:GetControl(29, 'View/Page'))")[0].AsString(), "true");
}

TEST_F(DragPageTest, ShortSwipesSpringBackAndLongOnesAskForAPage) {
    struct Case {
        bool vertical;
        Vector2 offset;
        std::string calls;
        Vector2 rest; // where the panel is once the tweens are done
    };
    // With the threshold at 60, a drag of 59 springs back and one of exactly 60 asks for a page.
    // Only the active axis counts: {200, 59} is too short when vertical, and {-60, 7} leaves y at
    // 0.
    const std::vector<Case> cases{
        {false, {59, 40}, "", {0, 0}},       {false, {-59, 0}, "", {0, 0}},
        {false, {60, 0}, "page 0", {60, 0}}, {false, {-60, 7}, "page 1", {-60, 0}},
        {true, {30, 80}, "page 0", {0, 80}}, {true, {0, -100}, "page 1", {0, -100}},
        {true, {200, 59}, "", {0, 0}},
    };
    for (const Case& c : cases) {
        rect->SetAnchoredPosition({0, 0});
        page->IsVertical = c.vertical;
        Swipe(c.offset);
        // Read before any frame passes, so the function has to be called from OnEndDrag itself.
        EXPECT_EQ(Calls(), c.calls) << c.offset.x << "," << c.offset.y;
        Frames(12);
        EXPECT_EQ(Pos(), c.rest) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(DragPageTest, PageTweensStepInWholeUnits) {
    Swipe({59, 0});
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        xs.push_back(Pos().x);
    }
    // By the fourth frame the panel must be under way but not yet home, which rules out a jump.
    EXPECT_GT(xs[3], 0);
    EXPECT_LT(xs[3], 59);
    EXPECT_EQ(xs.back(), 0);
    for (float x : xs) {
        EXPECT_EQ(x, std::trunc(x));
    }

    // Out by one page width: towards positive only from a positive start.
    struct Case {
        float start;
        float end;
    };
    // The target is a fixed 400 to either side, not a distance from the start: 12.5 ends at 400
    // rather than 412.5. Zero counts as not positive and goes to -400.
    for (const Case& c : {Case{12.5f, 400}, Case{-3, -400}, Case{0, -400}}) {
        rect->SetAnchoredPosition({c.start, 0});
        Run("page:GoToNext()");
        bool whole = true;
        for (int i = 0; i < 12; ++i) {
            Frames(1);
            whole = whole && Pos().x == std::trunc(Pos().x);
        }
        EXPECT_TRUE(whole) << c.start;
        EXPECT_EQ(Pos().x, c.end) << c.start;
    }
}

TEST_F(DragPageTest, DragStartDuringATweenKeepsThePreviousStart) {
    Swipe({59, 0});
    Frames(2);
    auto e = At({20, 0});
    page->OnBeginDrag(e); // ignored: the spring-back plays
    e = At({30, 0});
    page->OnDrag(e);
    // The start at 0 from the first swipe still applies, so the panel follows to 30. Had the
    // second start at 20 counted, it would stand at 10.
    EXPECT_EQ(Pos().x, 30);

    // Enabling again kills the running tween where it stands.
    page->SetEnabled(false);
    page->SetEnabled(true);
    Frames(12);
    // Twelve frames would have brought a surviving tween back to 0.
    EXPECT_EQ(Pos().x, 30);
    EXPECT_EQ(Kits::Tween::PlayingCount(), 0);
}

TEST_F(DragPageTest, ClearedFunctionLeavesTheLongSwipeWhereItEnds) {
    Run("page:ClearNextPageFunc()");
    Swipe({100, 0});
    Frames(12);
    EXPECT_EQ(Calls(), "");
    // Without a function there is no spring-back either, since the swipe was long enough for a
    // page.
    EXPECT_EQ(Pos().x, 100);
    // Scripts drive the callbacks with their own events; the script brings the page back.
    Run(R"(
      page:SetNextPageFunction(function(d) Log('page', d) page:BackToOri() end)
      local function at(x)
        local e = Engine.EventSystems.PointerEventData.New(nil)
        e.position = Engine.Vector2.New()" +
        std::to_string(centre.x) + " + x, " + std::to_string(centre.y) + R"()
        return e
      end
      page:OnBeginDrag(at(0)) page:OnDrag(at(-80)) page:OnEndDrag(at(-80)))");
    EXPECT_EQ(Calls(), "page 1");
    // The panel stood at 100 when this drag began, yet it lies at -80 and not at 20: only the
    // pointer's travel counts. The tween started by BackToOri has not stepped yet.
    EXPECT_EQ(Pos().x, -80);
    Frames(12);
    EXPECT_EQ(Pos().x, 0);
}

TEST_F(DragPageTest, EventSystemDragsThePage) {
    Quern::UI::UIToLuaBridge bridge;
    bridge.InitBridge();
    Engine::Input::InjectMousePosition(centre);
    Frames(1);
    // The press gets a frame of its own at the centre, before the pointer moves.
    Engine::Input::InjectMouseButton(0, true);
    Frames(1);
    // If the drag begins only at the first move, at 20, the travel to 90 is 70 and still exceeds
    // 60.
    for (float x : {20.0f, 50.0f, 90.0f}) {
        Engine::Input::InjectMousePosition(centre + Vector2{x, 0});
        Frames(1);
    }
    EXPECT_GE(Pos().x, 70); // from where the drag began, past the threshold
    EXPECT_EQ(Pos().y, 0);
    Engine::Input::InjectMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Calls(), "page 0");
}

} // namespace
