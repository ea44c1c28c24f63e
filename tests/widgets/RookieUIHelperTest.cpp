/*
 * Checks a beginner's guide that lifts one widget of a window above everything else, blocks the
 * rest and points at it with a tip panel. HookWidget raises the sorting orders and stops
 * scrolling, setPointerAlignment and setTipAlignment then place the tip relative to the hooked
 * widget, and CancelHooking undoes the hook from what was recorded. The orders matter throughout:
 * the window has 10, the guide 50 and a lifted widget 60, so the widget ends up above the guide's
 * overlay.
 */
#include "widgets/RookieUIHelper.h"

#include "GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "render/UIRendererOrder.h"
#include "render/effects/LazyEffectPlayer.h"
#include "support/UIFixture.h"
#include "ui/ClickHandler.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/ScrollRectLoopVertical.h"

#include <gtest/gtest.h>

using BrixFramework::NonDrawingGraphic;
using BrixFramework::RookieUIHelper;

namespace {

// A window (canvas order 10) with a scroll view holding a button, and a guide with its overlay, click
// catchers, tip panel, arrow, highlight and the two tip decorations.
class RookieUIHelperTest : public UIFixture {
protected:
    // The button lies inside the list, so the guide has to look up through the parents to find the
    // scroll components it stops.
    void SetUp() override {
        UIFixture::SetUp();
        Engine::RectTransform& window = MakeRect("Window");
        window.GetGameObject().AddComponent<Engine::Canvas>().SetSortingOrder(10);
        Engine::RectTransform& list = MakeRect("List", &window);
        scroll = &list.GetGameObject().AddComponent<Engine::ScrollRect>();
        loop = &list.GetGameObject().AddComponent<ScrollRectLoopVertical>();
        button = &MakeRect("Buy", &list);
        button->SetSizeDelta({100, 40});
        button->GetGameObject().AddComponent<Engine::Image>();
        button->GetGameObject().AddComponent<Engine::Button>();

        Engine::RectTransform& root = MakeRect("Guide");
        root.GetGameObject().AddComponent<Engine::Canvas>().SetSortingOrder(50);
        Engine::GameObject& holder = Engine::GameObject::Create("GuideHolder");
        // Under an inactive parent the guide's creation step does not run when the component is
        // added. It runs once the holder is switched on, when all the fields it reads are filled
        // in; the guide is then moved back out.
        holder.SetActive(false); // fields first, then creation
        root.GetTransform().SetParent(&holder.GetTransform(), false);
        guide = &root.GetGameObject().AddComponent<RookieUIHelper>();
        // Above the guide's own 50; a lower value would leave the lifted widget behind the
        // overlay.
        guide->highlightLayerOrder = 60;
        guide->Overlay = &MakeRect("Overlay", &root).GetGameObject().AddComponent<Engine::Image>();
        overlayClick = &MakeRect("OverlayClick", &root).GetGameObject().AddComponent<NonDrawingGraphic>();
        clickMask = &MakeRect("ClickMask", &root).GetGameObject().AddComponent<NonDrawingGraphic>();
        guide->OverlayClick = overlayClick;
        guide->ClickMask = clickMask;
        Engine::RectTransform& panel = MakeRect("Tip", &root);
        panel.SetSizeDelta({200, 80});
        guide->TipPanel = &panel;
        guide->ArrowPointer = &MakeRect("Arrow", &panel);
        guide->ArrowPointer.Get()->SetSizeDelta({20, 10});
        guide->TipHighlight = &MakeRect("Highlight", &panel);
        guide->TipModeLeft = &MakeRect("Left", &panel);
        guide->TipModeRight = &MakeRect("Right", &panel);
        holder.SetActive(true);
        root.GetTransform().SetParent(nullptr, false);
    }

    Engine::ScrollRect* scroll = nullptr;
    ScrollRectLoop* loop = nullptr;
    Engine::RectTransform* button = nullptr;
    RookieUIHelper* guide = nullptr;
    NonDrawingGraphic* overlayClick = nullptr;
    NonDrawingGraphic* clickMask = nullptr;
};

} // namespace

// The overlay is only a picture and must not take clicks. The two catchers are raycast targets
// from the start but disabled, so enabling one is all it takes to swallow clicks.
TEST_F(RookieUIHelperTest, CreationHidesTheOverlayAndWiresTheClickCatchers) {
    EXPECT_FALSE(guide->Overlay.Get()->IsEnabled());
    EXPECT_FALSE(guide->Overlay.Get()->raycastTarget);
    for (NonDrawingGraphic* catcher : {overlayClick, clickMask}) {
        EXPECT_FALSE(catcher->IsEnabled());
        EXPECT_TRUE(catcher->raycastTarget);
        ASSERT_NE(catcher->GetGameObject().GetComponent<Quern::UI::ClickHandler>(), nullptr);
    }
    guide->HookModal();
    EXPECT_TRUE(clickMask->IsEnabled());
    guide->CancelHooking();
    EXPECT_FALSE(clickMask->IsEnabled());
}

TEST_F(RookieUIHelperTest, HookLiftsTheWidgetFreezesScrollingAndCancelRestoresAll) {
    // The button has no canvas, so the hook adds one along with a raycaster, sorts it at the
    // highlight order and freezes the list around it.
    guide->HookWidget(button, true, true);
    auto* canvas = button->GetGameObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->SortingOrder(), 60);
    EXPECT_NE(button->GetGameObject().GetComponent<Engine::GraphicRaycaster>(), nullptr);
    EXPECT_FALSE(scroll->IsEnabled());
    EXPECT_FALSE(loop->IsTouchEnabled());
    EXPECT_TRUE(overlayClick->IsEnabled());

    guide->CancelHooking();
    // The canvas pointer fetched above is no longer valid after the cancel, so the component is
    // looked up anew.
    EXPECT_EQ(button->GetGameObject().GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(button->GetGameObject().GetComponent<Engine::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(scroll->IsEnabled());
    EXPECT_TRUE(loop->IsTouchEnabled());
    EXPECT_FALSE(overlayClick->IsEnabled()); // the catcher no longer eats clicks
    EXPECT_FALSE(guide->Overlay.Get()->IsEnabled());
}

TEST_F(RookieUIHelperTest, OwnCanvasKeepsItsOrderAndNestedCanvasesMoveWithIt) {
    auto& own = button->GetGameObject().AddComponent<Engine::Canvas>();
    own.SetSortingOrder(12);
    Engine::RectTransform& badge = MakeRect("Badge", button);
    auto& nested = badge.GetGameObject().AddComponent<Engine::Canvas>();
    nested.SetSortingOrder(15);
    // With this set, the nested canvas sorts by its own number and would stay behind at 15 if only
    // the outer one were raised.
    nested.overrideSorting = true;
    guide->HookWidget(button, false, true);
    EXPECT_EQ(own.SortingOrder(), 60);
    // Nested canvases keep their distance to the outer one: 15 is 3 above 12, so it becomes 63.
    EXPECT_EQ(nested.SortingOrder(), 60 + 15 - 12);
    guide->CancelHooking();
    // A canvas the widget already had is kept and only gets its order and override flag back;
    // removal is for canvases the hook added.
    EXPECT_EQ(button->GetGameObject().GetComponent<Engine::Canvas>(), &own);
    EXPECT_EQ(own.SortingOrder(), 12);
    EXPECT_FALSE(own.overrideSorting);
    EXPECT_EQ(nested.SortingOrder(), 15);
    EXPECT_TRUE(nested.overrideSorting);
}

TEST_F(RookieUIHelperTest, RendererOrdersAndEffectPlayersAreLiftedAndGoBackToZero) {
    Engine::RectTransform& model = MakeRect("Model", button);
    auto& order = model.GetGameObject().AddComponent<Quern::UI::UIRendererOrder>();
    Engine::RectTransform& glow = MakeRect("Glow", button);
    auto& player = glow.GetGameObject().AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    // Keeps the effect from starting by itself, since only its order matters here.
    player.PlayOnEnable = false;
    glow.GetGameObject().SetActive(false); // inactive ones are lifted too
    guide->HookWidget(button, false, true);
    // These orders are relative to the window's canvas: 60 for the highlight minus the window's 10
    // gives 50.
    EXPECT_EQ(order.baseOrder, 60 - 10);
    EXPECT_EQ(player.EffectBaseOrder, 60 - 10);
    guide->CancelHooking();
    // The cancel writes zero, the value both had before the hook.
    EXPECT_EQ(order.baseOrder, 0);
    EXPECT_EQ(player.EffectBaseOrder, 0);
    // Records beside the added canvas: the canvas stays, at the window's order, without override.
    auto* canvas = button->GetGameObject().GetComponent<Engine::Canvas>();
    // This differs from the plain button, whose added canvas is removed on cancel.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 10);
    EXPECT_FALSE(canvas->overrideSorting);

    // Destroyed meanwhile: skipped on the cancel.
    guide->HookWidget(button, false, true);
    // Destroyed on the spot, so that the cancel really meets a record whose object is gone; it
    // still has to reset the effect player.
    Engine::Object::DestroyImmediate(&order);
    guide->CancelHooking();
    EXPECT_EQ(player.EffectBaseOrder, 0);
}

TEST_F(RookieUIHelperTest, InactiveWidgetIsHookedOnceItShows) {
    button->GetGameObject().SetActive(false);
    guide->HookWidget(button, true, true);
    // Hooking an inactive widget only remembers it. Nothing is added to it until a frame finds it
    // active, however many frames pass before that.
    EXPECT_TRUE(guide->IsWidgetPending());
    EXPECT_EQ(button->GetGameObject().GetComponent<Engine::Canvas>(), nullptr);
    Frames(2);
    EXPECT_TRUE(guide->IsWidgetPending());
    button->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(guide->IsWidgetPending());
    EXPECT_NE(button->GetGameObject().GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_FALSE(scroll->IsEnabled());

    // Hooking null releases the current widget: clicks pass again, the highlight hides and the
    // list can scroll.
    guide->HookWidget(nullptr, true, true);
    EXPECT_FALSE(overlayClick->IsEnabled());
    EXPECT_FALSE(guide->TipHighlight.Get()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(scroll->IsEnabled());
}

TEST_F(RookieUIHelperTest, TipPanelPlacementByMode) {
    // Comes first because the tip is placed relative to the hooked widget.
    guide->HookWidget(button, false, false);
    Engine::RectTransform& arrow = *guide->ArrowPointer.Get();
    Engine::RectTransform& panel = *guide->TipPanel.Get();
    // Pointer mode: no camera on the guide's canvas counts as the left half.
    guide->setPointerAlignment(false, 0.5f, 1);
    guide->setTipAlignment(1, 0.3f, 0.3f, 0, 0);
    EXPECT_TRUE(arrow.GetGameObject().ActiveSelf());
    // The arrow sits at 0.2 of the panel's width of 200, so at x = 40.
    EXPECT_VEC2_NEAR(arrow.AnchoredPosition(), 200 * 0.2f, 0);
    EXPECT_TRUE(guide->TipModeRight.Get()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(guide->TipModeLeft.Get()->GetGameObject().ActiveSelf());
    // The pivot's x is the arrow's 40 / 200 = 0.2. Its y lies one arrow height below the panel,
    // -10 / 80 = -0.125, so placing the pivot on the widget puts the arrow's tip there and the
    // panel above it.
    EXPECT_VEC2_NEAR(panel.Pivot(), 0.2f, -10.0f / 80); // at the arrow's tip, not the given pivot
    // The panel's pivot stands on the top middle of the widget.
    const Engine::Vector3 top = button->GetTransform().Position() + Engine::Vector3{0, 20, 0};
    EXPECT_VEC2_NEAR(panel.AnchoredPosition(), top.x, top.y);
    EXPECT_TRUE(guide->TipHighlight.Get()->GetGameObject().ActiveSelf());
    EXPECT_VEC2_NEAR(guide->TipHighlight.Get()->SizeDelta(), 100, 40);

    guide->setTipAlignment(0, 0.5f, 0.5f, 0, 0);
    EXPECT_FALSE(arrow.GetGameObject().ActiveSelf());
    // Switched on by hand to show that mode 4 leaves the arrow alone, where mode 0 has just hidden
    // it.
    arrow.GetGameObject().SetActive(true);
    const Engine::Vector2 before = panel.AnchoredPosition();
    // The different alignment values must have no effect on the position in this mode.
    guide->setTipAlignment(4, 0.5f, 0.5f, 1, 1);
    EXPECT_TRUE(arrow.GetGameObject().ActiveSelf());
    EXPECT_VEC2_NEAR(panel.AnchoredPosition(), before.x, before.y);
}

TEST_F(RookieUIHelperTest, FocusHoleShrinksOntoTheWidgetAndLoopsThenHides) {
    Engine::GameObject& cam = Engine::GameObject::Create("GuideCamera");
    auto& camera = cam.AddComponent<Engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 540;
    cam.GetTransform().SetPosition({0, 0, -100});
    auto* canvas = guide->GetGameObject().GetComponent<Engine::Canvas>();
    // The camera has to be in place before the focus starts, because the hole is calculated in its
    // viewport coordinates.
    canvas->worldCamera = &camera;
    guide->HookWidget(button, false, true);
    guide->setTipAlignment(2, 0.5f, 0.5f, 0.5f, 1);
    ASSERT_TRUE(guide->IsFocusing());
    Engine::Image& overlay = *guide->Overlay.Get();
    EXPECT_TRUE(overlay.IsEnabled());
    // The hole starts large enough to reach the farthest viewport edge and ends on the widget.
    const auto corners = button->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so half their difference is the widget's half size and
    // their mean its centre, in viewport units from 0 to 1.
    const Engine::Vector3 p0 = camera.WorldToViewportPoint(corners[0]);
    const Engine::Vector3 p1 = camera.WorldToViewportPoint(corners[2]);
    const float hx = (p1.x - p0.x) / 2, hy = (p1.y - p0.y) / 2;
    const float cx = (p0.x + p1.x) / 2, cy = (p0.y + p1.y) / 2;
    // The factor by which the widget's half size must grow to reach the farthest viewport edge;
    // the larger axis wins, so the shape is kept. With a centre of 0.5 on both axes and half sizes
    // of 0.025 and 0.02, the factors are 20 and 25, so k = 25.
    const float k = std::max(std::max(std::abs(cx), std::abs(cx - 1)) / hx,
                             std::max(std::abs(cy), std::abs(cy - 1)) / hy);
    // The mask holds the centre in its first two values and the half sizes in the last two.
    EXPECT_NEAR(guide->MaskRect()[0], cx, 1e-4);
    EXPECT_NEAR(guide->MaskRect()[2], hx * k, 1e-4);
    const double start = Engine::Time::TimeExact();
    RunTo(start, 1.5); // shrunk, holding
    EXPECT_NEAR(guide->MaskRect()[2], hx, 1e-4);
    EXPECT_NEAR(guide->MaskRect()[3], hy, 1e-4);
    // The three loops end at 3 * 3.5 = 10.5 s, so this reading and the next one lie just before
    // and just after it.
    RunTo(start, 10.3); // three loops of 3.5 s
    EXPECT_TRUE(guide->IsFocusing());
    RunTo(start, 10.7);
    EXPECT_FALSE(guide->IsFocusing());
    EXPECT_FALSE(overlay.IsEnabled());
}
