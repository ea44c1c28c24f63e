/*
 * Checks how a scroll view moves its content: springing back from an edge, coasting after a throw,
 * following a mouse drag and staying in step with a scrollbar. The tests place the content or feed
 * it input, run frames, and read the vertical offset through Y(): 0 is the top of the list, 600 -
 * 200 = 400 the bottom, and a negative value lies past the top edge. Every change the view reports
 * is collected in a vector. The time scale is zero during a test, so motion that depended on
 * scaled time would stand still and fail the checks.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "support/UIFixture.h"

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// A 200 × 200 view in the middle of the screen over a 200 × 600 column of content, scrolling vertically.
class ScrollRectTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject& es = GameObject::Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<StandaloneInputModule>();
        RectTransform& canvas = MakeRect("canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        canvas.GetGameObject().AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
        RectTransform& view = MakeRect("view", &canvas);
        view.SetSizeDelta({200, 200});
        view.GetGameObject().AddComponent<Image>();
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        content = &MakeRect("content", &view);
        // Anchored along the view's top edge, the content takes its width from the view, and its
        // offset is zero when the top edges meet.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
        Time::SetTimeScale(0); // motion runs on unscaled time
    }
    void TearDown() override {
        // The time scale is global, so it must go back to 1 or later tests would run with time
        // stopped.
        Time::SetTimeScale(1);
        UIFixture::TearDown();
    }
    float Y() const { return content->AnchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

} // namespace

TEST_F(ScrollRectTest, ElasticEdgeSpringsBackWithoutOvershoot) {
    content->SetAnchoredPosition({0, -50}); // pulled 50 below the top edge
    // The expected figure agrees with the usual polynomial form of a damped spring: x = 2 / 0.1 /
    // 30 = 0.667, decay 1 / (1 + x + 0.48x² + 0.235x³) = 0.513, and (-50 - 33.33) × 0.513 =
    // -42.74.
    PlayerLoop::RunFrame();
    // One critically damped step of 1/30 s with a 0.1 s smooth time.
    EXPECT_NEAR(Y(), -42.743f, 1e-2);
    float last = Y();
    // Over two seconds the offset may only rise and may not pass 0, which is what rules out an
    // overshoot.
    for (int i = 0; i < 60; ++i) {
        PlayerLoop::RunFrame();
        EXPECT_GE(Y(), last);
        EXPECT_LE(Y(), 0);
        last = Y();
    }
    EXPECT_NEAR(Y(), 0, 1e-2);
    // The comparison is exact, so the spring has to come to a full stop and not merely creep
    // towards the edge.
    EXPECT_EQ(scroll->Velocity(), (Vector2{}));
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 1, 1e-3);
}

TEST_F(ScrollRectTest, InertiaDeceleratesAndStops) {
    content->SetAnchoredPosition({0, 100});
    scroll->SetVelocity({0, 300});
    PlayerLoop::RunFrame();
    // The velocity decays before it moves the content: 300 × 0.135^(1/30) ≈ 280.6, which takes the
    // offset from 100 to about 109.35.
    float v1 = 300 * std::pow(0.135f, 1.0f / 30);
    EXPECT_NEAR(scroll->Velocity().y, v1, 1e-2);
    EXPECT_NEAR(Y(), 100 + v1 / 30, 1e-2);
    int frames = 1;
    // The frame limit ends the loop if the velocity never reaches zero.
    while (scroll->Velocity().y != 0 && frames < 300) {
        PlayerLoop::RunFrame();
        ++frames;
    }
    // From 300 to under 1 at 0.135 per second: log(1/300) / log(0.135) ≈ 2.85 s.
    EXPECT_NEAR(frames, 86, 2);
    float rest = Y();
    PlayerLoop::RunFrame();
    EXPECT_EQ(Y(), rest);
    // The frames add up to roughly 144 units of coasting, so the content rests near 244, between
    // this bound of 220 and the bottom at 400.
    EXPECT_GT(rest, 100 + 300 * 0.4f);
    EXPECT_LT(rest, 400); // within the content: no spring-back needed
}

TEST_F(ScrollRectTest, PointerDragMovesContentAndRubberBandsPastTheEdge) {
    Mouse({960, 540});
    Mouse({960, 540}, +1);
    Mouse({960, 560}); // past the threshold: the drag starts here
    // The distance counts from 560, where the drag began, so the offset is 100 and not the 120
    // since the press.
    Mouse({960, 660});
    EXPECT_NEAR(Y(), 100, 1e-3);
    Mouse({960, 660}, -1);
    EXPECT_GT(scroll->Velocity().y, 0); // thrown upwards
    PlayerLoop::RunFrame();
    EXPECT_GT(Y(), 100);

    // The leftover throw is cancelled and the content put back at the top, so that the second drag
    // is measured from the edge alone.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, 0});
    Mouse({960, 540}, +1);
    Mouse({960, 520});
    Mouse({960, 420}); // pulls the top 100 down: it follows less
    // A pull of 100 in a view of 200 gives (1 - 1 / 1.275) × 200 ≈ 43.1.
    float rubber = (1 - 1 / (100 * 0.55f / 200 + 1)) * 200;
    EXPECT_NEAR(Y(), -rubber, 1e-2);
    Mouse({960, 420}, -1);
    for (int i = 0; i < 60; ++i) {
        PlayerLoop::RunFrame();
    }
    EXPECT_NEAR(Y(), 0, 1e-2);
}

TEST_F(ScrollRectTest, NormalizedPositionAndScrollbar) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
    // Position 1 is the top and 0 the bottom, so 0.25 means an offset of 0.75 × 400 = 300.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 300, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4);

    RectTransform& track = MakeRect("track", &RectTransform::Of(scroll->GetGameObject()));
    auto& bar = track.GetGameObject().AddComponent<Scrollbar>();
    bar.direction = Scrollbar::Direction::BottomToTop;
    scroll->SetVerticalScrollbar(&bar);
    PlayerLoop::RunFrame();
    EXPECT_NEAR(bar.Size(), 200.0f / 600, 1e-4);
    EXPECT_NEAR(bar.Value(), 0.25f, 1e-4);
    // Setting the bar moves the content at once, without a frame in between: 0.5 × 400 = 200.
    bar.SetValue(0.5f);
    EXPECT_NEAR(Y(), 200, 1e-3);
}
