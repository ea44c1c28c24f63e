#include "WidgetsFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "foundation/loaders/LoaderObject.h"
#include "ui/ClickUI.h"
#include "ui/Empty4Raycast.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/TouchPenetrate.h"
#include "ui/UIUpdateClick.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

constexpr Vector2 kCentre{640, 360};

class TouchWidgetsTest : public WidgetsFixture {
protected:
    // The script's record of the callbacks it got, emptied.
    std::string Hits() {
        auto out = Run("local s = table.concat(hits, ' ') hits = {} return s");
        return out.empty() || out[0].AsString() == nullptr ? "" : *out[0].AsString();
    }
};

TEST_F(TouchWidgetsTest, ClickUIReportsTheTapInItsOwnRectangle) {
    Quern::UI::UIController& c = Open();
    auto* tap = dynamic_cast<Quern::UI::ClickUI*>(c.GetControl(21, "Tap"));
    ASSERT_NE(tap, nullptr);
    Run(R"(
      hits = {}
      tap = ctrl:GetControl(21, 'Tap')
      local function record(x, y) hits[#hits + 1] = string.format('%.1f,%.1f', x, y) end
      tap:SetFuncAfterClick(record))");
    // The tap at the centre lands on the rectangle's origin.
    Click(kCentre);
    EXPECT_EQ(Hits(), "0.0,0.0");

    // A tap right of and above the centre: local coordinates grow the same way, in the canvas's units.
    Click({kCentre.x + 40, kCentre.y + 20});
    auto out = Run("return #hits");
    ASSERT_EQ(*out[0].AsNumber(), 1);
    auto xy = Run("local x, y = hits[1]:match('([^,]+),([^,]+)') return tonumber(x), tonumber(y)");
    Hits();
    EXPECT_GT(*xy[0].AsNumber(), 0);
    EXPECT_NEAR(*xy[0].AsNumber(), 2 * *xy[1].AsNumber(), 0.2);

    // Scripts may hand an event record of their own.
    Run(R"(
      local ev = Engine.EventSystems.PointerEventData.New(nil)
      ev.position = Engine.Vector2.New(640, 360)
      tap:OnPointerClick(ev))");
    EXPECT_EQ(Hits(), "0.0,0.0");

    Run("tap:SetFuncAfterClick(nil)");
    Click(kCentre);
    EXPECT_EQ(Hits(), "");
    EXPECT_FALSE(tap->clickFunc);
}

TEST_F(TouchWidgetsTest, DrawlessGraphicsCatchTouchesWithoutAMesh) {
    Quern::UI::UIController& c = Open();
    Run(R"(
      hits = {}
      ctrl:SetControlClickEnabled('Blocker', function() hits[#hits + 1] = 'blocker' end)
      ctrl:SetControlClickEnabled('Shield', function() hits[#hits + 1] = 'shield' end))");
    Frames(1);
    auto* blocker = c.GetControl<Empty4Raycast>("Blocker");
    auto* shield = c.GetControl<BrixFramework::NonDrawingGraphic>("Shield");
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(shield, nullptr);
    // Positions of the two on screen, from the UI camera.
    Engine::Camera* camera = Quern::UI::UIModule::Get2DCamera();
    auto onScreen = [camera](const Engine::Component& g) {
        const Engine::Vector3 p = camera->WorldToScreenPoint(g.GetTransform().Position());
        return Vector2{p.x, p.y};
    };
    const Vector2 atBlocker = onScreen(*blocker);
    const Vector2 atShield = onScreen(*shield);
    Click(atBlocker);
    Click(atShield);
    EXPECT_EQ(Hits(), "blocker shield");

    EXPECT_GE(blocker->RebuildCount(), 1);
    EXPECT_EQ(blocker->Mesh().CurrentVertCount(), 0);
    // The non-drawing graphic is never rebuilt, not even when its rectangle, colour or material changes.
    shield->GetRectTransform().SetSizeDelta({150, 150});
    shield->SetColor({1, 0, 0, 1});
    shield->SetMaterial(nullptr);
    Frames(2);
    EXPECT_EQ(shield->RebuildCount(), 0);
}

// Three squares over the screen's centre, front to back: Top and Middle pass clicks on, Bottom sits under
// a Holder that handles clicks too.
TEST_F(TouchWidgetsTest, PenetratingClicksReachTheObjectsBelow) {
    Quern::UI::UIController& layers = Open("Layers");
    Run(R"(
      hits = {}
      for _, path in ipairs({'Top', 'Middle', 'Holder', 'Holder/Bottom'}) do
        ctrl:SetControlClickEnabled(path, function() hits[#hits + 1] = path end)
      end)");
    auto* top = layers.GetControl<Quern::UI::TouchPenetrate>("Top");
    auto* middle = layers.GetControl<Quern::UI::TouchPenetrate>("Middle");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(top->PenetrateOneLayer);
    EXPECT_FALSE(middle->PenetrateOneLayer);

    struct Case {
        bool topOneLayer;
        bool topEnabled;
        const char* hits;
    };
    // A passed click runs only the object's own handlers (not Holder's), and is not passed again by
    // Middle's own penetration.
    const Case cases[] = {
        {true, true, "Middle Top"},
        {false, true, "Middle Holder/Bottom Top"},
        {true, false, "Top"},
    };
    for (const Case& c : cases) {
        top->PenetrateOneLayer = c.topOneLayer;
        top->SetEnabled(c.topEnabled);
        Click(kCentre);
        EXPECT_EQ(Hits(), c.hits) << c.topOneLayer << c.topEnabled;
    }
}

// Frames of 0.09 s: the fixed-rate repeat (every more than 0.2 s) comes on every third frame.
TEST_F(TouchWidgetsTest, HeldButtonRepeatsItsClickAtAFixedRate) {
    Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.09));
    Quern::UI::UIController& c = Open();
    Run(R"(
      hits = {}
      ctrl:AddButtonOnClick(ctrl:GetControl(2, 'Repeat'), function() hits[#hits + 1] = 'c' end, 0))");
    auto* button = c.GetControl<Engine::Button>("Repeat");
    ASSERT_NE(button, nullptr);
    // Placed by the first frame.
    Frames(1);
    const Engine::Vector3 p =
        Quern::UI::UIModule::Get2DCamera()->WorldToScreenPoint(button->GetTransform().Position());
    Input::InjectMousePosition({p.x, p.y});
    Frames(1);
    Input::InjectMouseButton(0, true);
    std::string seen;
    // The press reaches the companion after the frame's updates: the first repeat comes three frames later.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen += Hits().empty() ? "." : "c";
    }
    EXPECT_EQ(seen, "...c..c.");
    // Releasing stops the repeat; the button's own click on release still comes.
    Input::InjectMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Hits(), "c");
    Frames(6);
    EXPECT_EQ(Hits(), "");
}

class UIUpdateClickTest : public TouchWidgetsTest {
protected:
    void SetUp() override {
        TouchWidgetsTest::SetUp();
        loader = Quern::LoaderFactory::LoadObject("ui/TouchFx.prefab", Quern::LoaderMode::Sync);
        GameObject* clone = loader->GetClone();
        ASSERT_NE(clone, nullptr);
        fx = clone->GetComponent<UIUpdateClick>();
        ASSERT_NE(fx, nullptr);
    }
    void TearDown() override {
        Quern::LoaderFactory::ReleaseLoader(loader, true);
        TouchWidgetsTest::TearDown();
    }

    // A finger down for `frames` frames at `at`, then lifted (the lift is seen one frame later).
    static void Tap(int finger, Vector2 at, int frames) {
        Input::InjectTouch(finger, at, TouchPhase::Began);
        Frames(frames);
        Input::InjectTouch(finger, at, TouchPhase::Ended);
        Frames(2);
    }

    // Which click-effect copies are showing, oldest first ("1" active, "0" not).
    std::string Showing() const {
        std::string out;
        for (const auto& record : fx->ClickQueue()) {
            out += record.go && record.go->ActiveSelf() ? "1" : "0";
        }
        return out;
    }

    std::shared_ptr<Quern::LoaderObject> loader;
    UIUpdateClick* fx = nullptr;
};

TEST_F(UIUpdateClickTest, ClickEffectsArePooledOldestFirst) {
    GameObject* trailer = fx->TrailerEffectObj();
    ASSERT_NE(trailer, nullptr);
    EXPECT_FALSE(trailer->ActiveSelf());
    EXPECT_EQ(trailer->GetTransform().Parent(), &fx->GetTransform());
    EXPECT_EQ(fx->ClickEffectDuration, 1);
    EXPECT_EQ(fx->MaxClickEffect, 2);

    Tap(0, kCentre, 1);
    ASSERT_EQ(fx->ClickQueue().size(), 1u);
    GameObject* first = fx->ClickQueue()[0].go.Get();
    Engine::Camera* camera = Quern::UI::UIModule::Get2DCamera();
    const Engine::Vector3 expected = camera->ScreenToWorldPoint({kCentre.x, kCentre.y, 0});
    EXPECT_FLOAT_EQ(first->GetTransform().Position().x, expected.x);
    EXPECT_FLOAT_EQ(first->GetTransform().Position().y, expected.y);
    EXPECT_EQ(first->GetTransform().Parent(), &fx->GetTransform());
    Tap(0, {100, 100}, 1);
    EXPECT_EQ(Showing(), "11");
    // The third tap in under a second restarts the oldest copy, which moves to the back.
    Tap(0, {200, 100}, 1);
    ASSERT_EQ(fx->ClickQueue().size(), 2u);
    EXPECT_EQ(fx->ClickQueue()[1].go.Get(), first);
    EXPECT_EQ(Showing(), "11");
    EXPECT_EQ(fx->GetTransform().ChildCount(), 3); // the trailer and two click copies
    // A second finger landing while one is down makes no effect.
    Input::InjectTouch(0, kCentre, TouchPhase::Began);
    Frames(1);
    const float firstStop = fx->ClickQueue()[0].stopTime, lastStop = fx->ClickQueue()[1].stopTime;
    Input::InjectTouch(1, {300, 300}, TouchPhase::Began);
    Frames(1);
    Input::InjectTouch(0, kCentre, TouchPhase::Ended);
    Input::InjectTouch(1, {300, 300}, TouchPhase::Ended);
    Frames(2);
    EXPECT_EQ(fx->ClickQueue()[0].stopTime, firstStop);
    EXPECT_EQ(fx->ClickQueue()[1].stopTime, lastStop);
    EXPECT_EQ(fx->GetTransform().ChildCount(), 3);
    // Each copy switches off a second after it started; the records stay.
    Frames(40);
    EXPECT_EQ(Showing(), "00");
    EXPECT_EQ(fx->ClickQueue().size(), 2u);
    for (const auto& record : fx->ClickQueue()) {
        EXPECT_EQ(record.stopTime, -1);
    }
}

TEST_F(UIUpdateClickTest, TrailerFollowsAFingerHeldPastItsDelay) {
    GameObject* trailer = fx->TrailerEffectObj();
    ASSERT_NE(trailer, nullptr);
    // Three frames of 1/30 s (0.1 s) are too short for the trailer.
    Tap(0, kCentre, 3);
    EXPECT_FALSE(trailer->ActiveSelf());

    Input::InjectTouch(0, kCentre, TouchPhase::Began);
    Frames(6);
    EXPECT_TRUE(trailer->ActiveSelf());
    const float before = trailer->GetTransform().Position().x;
    Input::InjectTouch(0, {kCentre.x + 100, kCentre.y}, TouchPhase::Moved);
    Frames(1);
    EXPECT_GT(trailer->GetTransform().Position().x, before);
    Engine::Camera* camera = Quern::UI::UIModule::Get2DCamera();
    EXPECT_FLOAT_EQ(trailer->GetTransform().Position().x,
                    camera->ScreenToWorldPoint({kCentre.x + 100, kCentre.y, 0}).x);
    Input::InjectTouch(0, {kCentre.x + 100, kCentre.y}, TouchPhase::Ended);
    Frames(2);
    EXPECT_FALSE(trailer->ActiveSelf());
}

} // namespace
