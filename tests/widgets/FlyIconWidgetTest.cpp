/*
 * Flies a panel with its icon onto a target image over real frames and checks how a flight can
 * end: on arrival, by a vanished target, by disabling the widget, or at once when there is no
 * target. A test starts the flight and then advances game time with RunTo or RunFor, which step
 * whole frames and so may overshoot the requested time slightly.
 */
#include "widgets/FlyIconWidget.h"

#include "GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <gtest/gtest.h>

using Quern::UI::FlyIconWidget;

namespace {

// A panel holding a 100 x 100 icon, and a 50 x 50 target image elsewhere in the window.
class FlyIconWidgetTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::RectTransform& window = MakeRect("Window");
        Engine::RectTransform& panel = MakeRect("Panel", &window);
        Engine::RectTransform& icon = MakeRect("Icon", &panel);
        icon.SetSizeDelta({100, 100});
        widget = &panel.GetGameObject().AddComponent<FlyIconWidget>();
        widget->Icon = &icon.GetGameObject().AddComponent<Engine::Image>();
        Engine::RectTransform& slot = MakeRect("Slot", &window);
        slot.SetSizeDelta({50, 50});
        // Slot and panel share the window as parent, so a panel that has arrived has the local
        // position (300, 200). Its scale is then 50 / 100 = 0.5, slot size over icon size.
        slot.SetAnchoredPosition({300, 200});
        target = &slot.GetGameObject().AddComponent<Engine::Image>();
    }

    FlyIconWidget* widget = nullptr;
    Engine::Image* target = nullptr;
};

} // namespace

TEST_F(FlyIconWidgetTest, FliesOntoTheTargetAtItsSize) {
    int calls = 0;
    const double start = Engine::Time::TimeExact();
    widget->FlyIconToTarget(target, 0.05f, [&] { ++calls; }); // too short: one second
    EXPECT_FLOAT_EQ(widget->FlyTime, 1);
    EXPECT_NEAR(widget->TargetPanelScale().x, 0.5f, 1e-5);
    RunTo(start, 0.6);
    const Engine::Vector3 halfway = widget->GetTransform().LocalPosition();
    EXPECT_GT(halfway.x, 0);
    // Both sides are fractions of the way covered. Squaring a fraction makes it smaller, for
    // example 0.6 becomes 0.36, so y lags behind x until both reach 1.
    EXPECT_LT(halfway.y / 200, halfway.x / 300); // y follows the square of the progress
    EXPECT_EQ(calls, 0);
    RunTo(start, 1.2);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(widget->GetTransform().LocalPosition().x, 300, 1e-2);
    EXPECT_NEAR(widget->GetTransform().LocalPosition().y, 200, 1e-2);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 0.5f, 1e-5);
    EXPECT_FALSE(widget->IsAborted());
}

TEST_F(FlyIconWidgetTest, VanishedTargetAbortsAndDisablingResetsWithoutTheCallback) {
    int calls = 0;
    const double start = Engine::Time::TimeExact();
    widget->FlyIconToTarget(target, 1, [&] { ++calls; });
    RunTo(start, 0.5);
    target->GetGameObject().SetActive(false);
    RunFor(0.1);
    EXPECT_TRUE(widget->IsAborted());
    // An aborted flight still reports to its caller, once; IsAborted is what tells it from an
    // arrival.
    EXPECT_EQ(calls, 1);
    target->GetGameObject().SetActive(true);

    // The callbacks add 1, 10 and 100, so the total shows which of them ran: the final 101 leaves
    // no room for this one.
    widget->FlyIconToTarget(target, 1, [&] { calls += 10; });
    RunFor(0.5);
    widget->SetEnabled(false);
    EXPECT_EQ(calls, 1);
    // Disabling puts the panel back at once, with no frame in between. The further second below
    // shows that the cancelled callback does not arrive late either.
    EXPECT_EQ(widget->GetTransform().LocalPosition(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(widget->GetTransform().LocalScale(), (Engine::Vector3{1, 1, 1}));
    RunFor(1);
    EXPECT_EQ(calls, 1);
    widget->SetEnabled(true);
    widget->FlyIconToTarget(nullptr, 1, [&] { calls += 100; }); // no target: called at once
    EXPECT_EQ(calls, 101);
}
