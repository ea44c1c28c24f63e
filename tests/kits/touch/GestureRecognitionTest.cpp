/*
 * Feeds scripted touches to the gesture recogniser and compares the events it raises, in order,
 * with an expected list. The fixture subscribes one handler to each event under test, and each
 * handler appends a short text to a shared log. Play injects one script entry, runs one frame and
 * goes on to the next entry, so a script's length is also its duration. The later tests use the
 * events directly, to check how handlers are added, matched for removal and called.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kits/touch/TouchGestures.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

using Engine::Input;
using Engine::TouchPhase;
using TouchKit::Gesture::GesturePtr;
using TouchKit::Gesture::TouchGestures;

namespace {

struct Inject {
    int finger;
    float x, y;
    TouchPhase phase;
};
using Script = std::vector<std::vector<Inject>>; // one entry a frame

class GestureRecognitionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TouchGestures::SetLongTapTime(0.5f);
        const std::pair<TouchKit::Gesture::GestureEvent&, const char*> events[] = {
            {TouchGestures::TouchStart(), "start"}, {TouchGestures::TouchUp(), "up"},
            {TouchGestures::SimpleTap(), "tap"},    {TouchGestures::LongTapStart(), "long"},
            {TouchGestures::DragStart(), "drag+"},  {TouchGestures::Drag(), "drag"},
            {TouchGestures::DragEnd(), "drag-"},    {TouchGestures::SwipeStart(), "swipe+"},
            {TouchGestures::Swipe(), "swipe"},      {TouchGestures::PinchIn(), "in"},
            {TouchGestures::PinchOut(), "out"},
        };
        for (auto& [event, name] : events) {
            // The first argument is the handler's identity, which Remove compares; the lambda
            // itself cannot be compared.
            event.Add(GestureHandler(this, [this, name = std::string(name)](const GesturePtr& g) {
                std::string entry = name + ":" + std::to_string(g->fingerIndex);
                // A negative index marks a two-finger gesture, which has no single finger to name.
                // Its entry carries the rounded change in distance instead, as in "out:-1:8".
                if (g->fingerIndex < 0) {
                    entry += ":" + std::to_string(static_cast<int>(std::lround(g->deltaPinch)));
                }
                log.push_back(entry);
            }));
        }
        // This event repeats for every frame a finger is held, so it is kept out of the log, where
        // the expected lists would otherwise grow with the length of the hold.
        TouchGestures::TouchDown().Add(
            GestureHandler(this, [this](const GesturePtr& g) { held.push_back(g->fingerIndex); }));
    }
    using GestureHandler = TouchKit::Gesture::GestureHandler;

    // An empty entry still runs a frame: fingers that are down stay down without moving, which is
    // how the scripts let time pass.
    void Play(const Script& script) {
        for (const auto& frame : script) {
            for (const Inject& i : frame) {
                Input::InjectTouch(i.finger, {i.x, i.y}, i.phase);
            }
            Frames(1);
        }
    }

    std::vector<std::string> log;
    std::vector<int> held;
};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

TEST_F(GestureRecognitionTest, TouchScriptsGiveTheirGestures) {
    struct Case {
        const char* name;
        bool continuousSwipe;
        Script script;
        std::vector<std::string> expected;
    };
    // 17 frames last about 0.57 s. The case just short of a long tap uses 13, so its release comes
    // 14 frames after the touch began, at about 0.47 s, and is still a tap.
    const Script hold(17, std::vector<Inject>{}); // past 0.5 s at 1/30 s a frame
    auto with = [](Script s, const Script& tail) {
        s.insert(s.end(), tail.begin(), tail.end());
        return s;
    };
    // A move of exactly 10 pixels starts a drag and a swipe, while 9.9 leaves a tap. Without
    // continuous swipes, one swipe follows the end of the drag; with them, each move gives a swipe
    // and the release gives none. Pinch values are changes in finger distance: 100 to 108 is out
    // by 8, 100 to 92 is in by 8, then 92 to 95 is out by 3. Two fingers moving together keep
    // their distance, and 2 pixels each is too little for a drag, so both tap.
    const Case cases[] = {
        {"tap", false, {{{0, 100, 100, B}}, {}, {{0, 100, 100, E}}}, {"start:0", "tap:0", "up:0"}},
        {"long tap",
         false,
         with(with({{{0, 100, 100, B}}}, hold), {{{0, 100, 100, E}}}),
         {"start:0", "long:0", "up:0"}},
        {"just short of the long tap",
         false,
         with(with({{{0, 100, 100, B}}}, Script(13, std::vector<Inject>{})), {{{0, 100, 100, E}}}),
         {"start:0", "tap:0", "up:0"}},
        {"cancelled touch", false, {{{0, 100, 100, B}}, {{0, 100, 100, C}}}, {"start:0", "up:0"}},
        {"swipe at the threshold",
         false,
         {{{0, 100, 100, B}}, {{0, 110, 100, M}}, {{0, 110, 100, E}}},
         {"start:0", "drag+:0", "swipe+:0", "drag:0", "drag-:0", "swipe:0", "up:0"}},
        {"just below the threshold",
         false,
         {{{0, 100, 100, B}}, {{0, 109.9f, 100, M}}, {{0, 109.9f, 100, E}}},
         {"start:0", "tap:0", "up:0"}},
        {"continuous swipe",
         true,
         {{{0, 100, 100, B}}, {{0, 120, 100, M}}, {{0, 140, 100, M}}, {}, {{0, 140, 100, E}}},
         {"start:0", "drag+:0", "swipe+:0", "drag:0", "swipe:0", "drag:0", "swipe:0", "drag-:0", "up:0"}},
        {"pinch out",
         false,
         {{{0, 100, 100, B}, {1, 200, 100, B}},
          {{0, 96, 100, M}, {1, 204, 100, M}},
          {{0, 96, 100, E}, {1, 204, 100, E}}},
         {"start:0", "start:1", "out:-1:8", "up:0", "up:1"}},
        {"pinch in, then out again",
         false,
         {{{0, 100, 100, B}, {1, 200, 100, B}},
          {{0, 104, 100, M}, {1, 196, 100, M}},
          {{1, 199, 100, M}},
          {{0, 104, 100, E}, {1, 199, 100, E}}},
         {"start:0", "start:1", "in:-1:8", "out:-1:3", "up:0", "up:1"}},
        {"two fingers still",
         false,
         {{{0, 100, 100, B}, {1, 200, 100, B}},
          {{0, 102, 100, M}, {1, 202, 100, M}},
          {{0, 102, 100, E}, {1, 202, 100, E}}},
         {"start:0", "start:1", "tap:0", "up:0", "tap:1", "up:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        TouchGestures::SetAlwaysSendSwipe(c.continuousSwipe);
        Play(c.script);
        // One more frame lets anything raised late land in this case's log and not in the next
        // one's.
        Frames(1);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(GestureRecognitionTest, HeldFingersAndTheLastTouchTime) {
    EXPECT_FLOAT_EQ(TouchGestures::LastTouchTime(), 0);
    Play({{{3, 10, 10, B}}, {}, {{3, 10, 10, E}}});
    const float lifted = Engine::Time::TimeSinceStart();
    // Three frames give one entry: the first raises the start and the last the release, so only
    // the frame between them counts as held.
    EXPECT_EQ(held, (std::vector<int>{3}));
    // Frames without a touch must not move the time on; it stays at the frame of the release.
    Frames(3);
    EXPECT_FLOAT_EQ(TouchGestures::LastTouchTime(), lifted);
}

TEST_F(GestureRecognitionTest, DisabledRecognisesNothing) {
    TouchGestures::SetEnabled(false);
    Play({{{0, 100, 100, B}}, {{0, 100, 100, E}}});
    EXPECT_TRUE(log.empty());
    TouchGestures::SetEnabled(true);
    // The same tap again gives exactly one start, tap and up, so the touch made while disabled
    // left nothing behind.
    Play({{{0, 100, 100, B}}, {{0, 100, 100, E}}});
    EXPECT_EQ(log, (std::vector<std::string>{"start:0", "tap:0", "up:0"}));
}

// Two methods with the same signature let the test tell handlers apart by method as well as by
// object.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnTap(const GesturePtr& /*g*/) { log->push_back(name); }
    void OnOther(const GesturePtr& /*g*/) { log->push_back(name + " other"); }
};

TEST_F(GestureRecognitionTest, HandlersAreRemovedByIdentity) {
    using TouchKit::Gesture::GestureHandler;
    auto& taps = TouchGestures::SimpleTap();
    // Drops the fixture's own tap handler, so only the handlers added below run.
    taps.Clear();
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    taps.Add({&a, &Listener::OnTap});
    taps.Add({&a, &Listener::OnTap}); // added twice, called twice
    taps.Add({&a, &Listener::OnOther});
    taps.Add({&b, &Listener::OnTap});
    taps.Add(GestureHandler(&calls, [&calls](const GesturePtr&) { calls.push_back("owned"); }));
    auto tap = [&] { taps.Invoke(std::make_shared<TouchKit::Gesture::Gesture>()); };
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "a other", "b", "owned"}));

    calls.clear();
    // Removes one of the two equal registrations, so "a" is still called once afterwards.
    EXPECT_TRUE(taps.Remove({&a, &Listener::OnTap}));
    // The lambda differs from the one added, but the owner &calls is the same, and that is enough
    // to match.
    EXPECT_TRUE(taps.Remove(GestureHandler(&calls, [](const GesturePtr&) {})));
    EXPECT_FALSE(taps.Remove(GestureHandler([](const GesturePtr&) {}))); // no identity, never matches
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a other", "b"}));

    // A handler removed while the event is raised still gets this raise, not the next.
    calls.clear();
    taps.Add(GestureHandler(&b, [&](const GesturePtr&) { taps.Remove({&b, &Listener::OnTap}); }));
    tap();
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a other", "b", "a", "a other"}));
}

TEST_F(GestureRecognitionTest, ASyntheticTouchUpReachesEverySubscriber) {
    auto record = std::make_shared<TouchKit::Gesture::Gesture>();
    // No finger 7 was ever injected: the event comes from the record alone.
    record->fingerIndex = 7;
    std::vector<GesturePtr> seen;
    TouchGestures::TouchUp().Add(GestureHandler(&seen, [&seen](const GesturePtr& g) { seen.push_back(g); }));
    TouchGestures::RaiseTouchUp(record);
    EXPECT_EQ(log, (std::vector<std::string>{"up:7"}));
    ASSERT_EQ(seen.size(), 1u);
    // Compares pointers: the subscriber receives the very record that was raised, not a copy.
    EXPECT_EQ(seen[0], record);
}

} // namespace
