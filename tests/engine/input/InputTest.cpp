/*
 * Checks input state frame by frame: injected events wait until RunFrame, which turns them into
 * the down, up, held and touch states that the queries return. It also checks the order of camera
 * render callbacks in a frame, and a replay that drives touches, keys and text. The render
 * callbacks report through a list shared by the file, which the camera test empties before use.
 */
#include "engine/input/Input.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputReplay.h"
#include "engine/render/Camera.h"
#include "engine/render/PreRenderHandler.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Engine;

namespace {

class InputTest : public EngineFixture {};

std::vector<std::string> renders;

// Adds its object's name to renders on each callback, so one list shows both which cameras
// rendered and in what order. The two callbacks come by different routes: OnPreRender from the
// PreRenderHandler interface, OnPostRender from Behaviour.
class RenderHook : public Behaviour, public PreRenderHandler {
public:
    std::string_view TypeName() const override { return "RenderHook"; }
    void OnPreRender() override { renders.push_back(GetGameObject().Name() + ".pre"); }

protected:
    void OnPostRender() override { renders.push_back(GetGameObject().Name() + ".post"); }
};

} // namespace

// Down and up are each true for a single frame, while the held state lasts from press to release.
// The short click therefore reports down and up together in the first frame, yet is not held.
// Space stays held through the second frame without a new down.
TEST_F(InputTest, ButtonsAndKeysAreDownAndUpForOneFrame) {
    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false); // a click shorter than a frame still counts
    Input::InjectKey(KeyCode::Space, true);
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    PlayerLoop::RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKey());
    Input::InjectKey(KeyCode::Space, false);
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::AnyKey());
}

// A finger without a new event is reported as Stationary. One that ended or was cancelled is still
// listed in that frame and gone in the next, so step four shows finger 3 as Ended and step five
// lists finger 5 alone.
TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    struct Step {
        std::vector<std::pair<int, TouchPhase>> inject; // finger, phase; positions move 10 px per step
        std::vector<std::pair<int, TouchPhase>> seen;
    };
    using P = TouchPhase;
    const Step steps[] = {
        {{{3, P::Began}}, {{3, P::Began}}},
        {{{3, P::Moved}, {5, P::Began}}, {{3, P::Moved}, {5, P::Began}}},
        {{}, {{3, P::Stationary}, {5, P::Stationary}}},
        {{{3, P::Ended}}, {{3, P::Ended}, {5, P::Stationary}}},
        {{{5, P::Canceled}}, {{5, P::Canceled}}},
        {{}, {}},
    };
    float x = 0;
    for (const auto& step : steps) {
        x += 10;
        for (auto [finger, phase] : step.inject) {
            Input::InjectTouch(finger, {x, static_cast<float>(finger)}, phase);
        }
        PlayerLoop::RunFrame();
        std::vector<std::pair<int, TouchPhase>> seen;
        for (const Touch& t : Input::Touches()) {
            seen.emplace_back(t.fingerId, t.phase);
        }
        EXPECT_EQ(seen, step.seen) << "at x " << x;
    }
    Input::InjectTouch(1, {0, 0}, P::Began);
    Input::InjectTouch(1, {4, 3}, P::Moved);
    PlayerLoop::RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began); // began this frame, whatever it did after
    // The delta is taken from where the finger was at the end of the frame before: from (4, 3) to
    // (10, 3) gives (6, 0), not a distance from the start at (0, 0).
    Input::InjectTouch(1, {10, 3}, P::Moved);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{6, 0}));
}

TEST_F(InputTest, CamerasRenderInDepthOrderWithTheirCallbacks) {
    renders.clear();
    GameObject& back = GameObject::Create("back");
    back.AddComponent<Camera>().depth = -1;
    back.AddComponent<RenderHook>();
    GameObject& front = GameObject::Create("front");
    front.AddComponent<Camera>().depth = 3;
    front.AddComponent<RenderHook>();
    // The hook on this object is enabled but its camera is not, so neither callback may appear for
    // it.
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Camera>().SetEnabled(false);
    off.AddComponent<RenderHook>();
    PlayerLoop::RunFrame();
    EXPECT_EQ(renders, (std::vector<std::string>{"back.pre", "back.post", "front.pre", "front.post"}));
}

TEST_F(InputTest, ReplayFeedsEventsOnTheirFrames) {
    std::string error;
    auto replay = InputReplay::Parse("# a tap, then typing\n"
                                     "0 touch 2 100 200 began\n"
                                     "1 touch 2 110 200 moved\n"
                                     "1 key 32 down\n"
                                     "3 touch 2 110 200 ended\n"
                                     "3 text hi there\n",
                                     &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->LastFrame(), 3);
    replay->Start();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 5; ++frame) {
        PlayerLoop::RunFrame();
        // Builds one text per frame: the touch count, the phase number of the first touch, then
        // the space key and any typed text. Frame 2 has no event of its own, so its "1:2" is the
        // finger resting.
        std::string s = std::to_string(Input::TouchCount());
        if (Input::TouchCount() > 0) {
            s += ":" + std::to_string(static_cast<int>(Input::GetTouch(0).phase));
        }
        if (Input::GetKeyDown(KeyCode::Space)) {
            s += " space";
        }
        s += Input::InputString().empty() ? "" : " '" + Input::InputString() + "'";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "1:1 space", "1:2", "1:3 'hi there'", "0"}));
    EXPECT_FALSE(replay->IsPlaying());

    const std::pair<const char*, const char*> bad[] = {
        {"x mouse 1 2", "line 1: expected a frame number"},
        {"0 wiggle", "line 1: unknown event 'wiggle'"},
        {"0 touch 1 2 3 hover", "line 1: bad touch event"},
        {"\n0 button 4 down", "line 2: bad button event"},
        {"2 mouse 0 0\n1 mouse 0 0", "line 2: frames go backwards"},
    };
    for (auto [text, message] : bad) {
        EXPECT_FALSE(InputReplay::Parse(text, &error));
        EXPECT_EQ(error, message);
    }
    EXPECT_FALSE(InputReplay::Load("no-such-replay.txt", &error));
}
