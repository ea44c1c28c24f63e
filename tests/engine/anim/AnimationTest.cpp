/*
 * Tests legacy animation playback: when events fire, what each wrap mode does at the end, how
 * curves pose the object and what stopping leaves behind. The fixture builds a one-second clip
 * with three events, and MakeAnimated puts it on an object with two receivers that append to one
 * shared list. Some tests advance time by hand with Step, others run whole frames.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/NamedHandlers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One list for all receivers keeps the order in which they're called across components; SetUp
// empties it before each test.
std::vector<std::string> calls;

// Records the clip events it has handlers for as "<tag>.<method>(<string>,<int>)".
class Receiver : public Behaviour, public NamedHandlers {
public:
    explicit Receiver(std::string tag_, std::vector<std::string> methods) : tag(std::move(tag_)) {
        for (auto& m : methods) {
            SetHandler(m, [this, m](const AnimationEvent& e) {
                calls.push_back(tag + "." + m + "(" + e.stringParameter + "," +
                                std::to_string(e.intParameter) + ")");
            });
        }
    }
    std::string_view TypeName() const override { return "Receiver"; }
    std::string tag;
};

class AnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
        clip = std::make_shared<AnimationClip>(1.0f);
        clip->SetName("open");
        // The events are added as End, Start, Mid, yet the tests expect them in time order.
        clip->AddEvent({"End", "done", 0, 0, 1.0f, {}});
        clip->AddEvent({"Start", "", 0, 0, 0.0f, {}});
        clip->AddEvent({"Mid", "", 7, 0, 0.5f, {}});
    }
    Animation& MakeAnimated(std::string_view name) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<Receiver>("a", std::vector<std::string>{"Start", "Mid", "End"});
        // Both receivers handle End, so a single event must reach each of them, in the order they
        // were added.
        go.AddComponent<Receiver>("b", std::vector<std::string>{"End"});
        auto& anim = go.AddComponent<Animation>();
        anim.playAutomatically = false;
        anim.AddClip(*clip, "open");
        return anim;
    }
    std::shared_ptr<AnimationClip> clip;
};

} // namespace

TEST_F(AnimationTest, EventsFireOncePerCrossingIncludingTheEnd) {
    Animation& anim = MakeAnimated("panel");
    ASSERT_TRUE(anim.Play("open"));
    for (int i = 0; i < 45; ++i) {
        PlayerLoop::RunFrame();
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Start(,0)", "a.Mid(,7)", "a.End(done,0)", "b.End(done,0)"}));
    EXPECT_FALSE(anim.IsPlaying("open"));
    EXPECT_FLOAT_EQ(anim.GetState("open")->Time(), 0);
    EXPECT_FALSE(anim.Play("missing"));
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
    struct Case {
        WrapMode mode;
        std::vector<std::string> expected;
        bool playingAfter;
    };
    const Case cases[] = {
        {WrapMode::Once, {"Start", "Mid", "End"}, false},
        {WrapMode::ClampForever, {"Start", "Mid", "End"}, true},
        // 2.5 s of a 1 s loop: the start again at each wrap, the middle at 0.5, 1.5 and 2.5.
        {WrapMode::Loop, {"Start", "Mid", "End", "Start", "Mid", "End", "Start", "Mid"}, true},
    };
    for (const auto& c : cases) {
        calls.clear();
        Animation& anim = MakeAnimated("looped");
        anim.wrapMode = c.mode;
        anim.Play("open");
        for (int i = 0; i < 10; ++i) {
            anim.Step(0.25f); // exact in binary, so the event times are hit exactly
        }
        std::vector<std::string> names;
        for (auto& s : calls) {
            // The second receiver also hears End, so keeping its entries would list that event
            // twice.
            if (s.starts_with("a.")) {
                // Cuts the method out of the entry: in "a.End(done,0)" the bracket is at 5, so 3
                // characters from 2 give "End".
                names.push_back(s.substr(2, s.find('(') - 2));
            }
        }
        EXPECT_EQ(names, c.expected) << static_cast<int>(c.mode);
        EXPECT_EQ(anim.IsPlaying(), c.playingAfter);
        Object::DestroyImmediate(&anim.GetGameObject());
    }
}

TEST_F(AnimationTest, EventsAddedToASharedClipReachEveryUser) {
    Animation& first = MakeAnimated("first");
    Animation& second = MakeAnimated("second");
    // Added after both objects took the clip, so the event is seen only if they share it rather
    // than copy it.
    clip->AddEvent({"Mid", "late", 1, 0, 0.75f, {}});
    first.Play("open");
    second.Play("open");
    first.Step(0.8f);
    second.Step(0.8f);
    int late = static_cast<int>(std::ranges::count(calls, std::string("a.Mid(late,1)")));
    EXPECT_EQ(late, 2);
}

TEST_F(AnimationTest, HandlerThatRestartsThePlaybackStopsTheOldPass) {
    Animation& anim = MakeAnimated("restart");
    auto& restarter = anim.GetGameObject().AddComponent<Receiver>("r", std::vector<std::string>{});
    int restarts = 0;
    restarter.SetHandler("Mid", [&](const AnimationEvent&) {
        // Without the count, the new pass would restart at its own Mid as well.
        if (restarts++ == 0) {
            anim.Play("open");
        }
    });
    anim.Play("open");
    anim.Step(0.75f); // Start, Mid → restart: End is not reached in this pass
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start(,0)", "a.Mid(,7)"}));
    // The rest of the step, 0.25 s past Mid, is dropped and not carried into the new pass.
    EXPECT_FLOAT_EQ(anim.GetState("open")->Time(), 0);
    anim.Step(0.75f);
    EXPECT_EQ(calls.size(), 4u); // Start and Mid of the new pass
    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
}

TEST_F(AnimationTest, CurvesPoseTheObjectAndKeepTheEndPose) {
    ClipCurve slide;
    slide.property = ClipCurve::Property::Position;
    slide.times = {0, 1};
    // Three numbers per key: (0, 0, 0) at 0 s and (2, 0, 0) at 1 s, so x is twice the time in
    // between.
    slide.values = {0, 0, 0, 2, 0, 0};
    clip->SetCurves({slide});
    Animation& anim = MakeAnimated("panel");
    Transform& t = anim.GetTransform();
    t.SetLocalPosition({0, 3, 0});
    ASSERT_TRUE(anim.Play("open"));
    anim.Step(0.5f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1);
    anim.GetState("open")->SetTime(0.25f);
    anim.Sample();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
    // The state stands at 0.25 s, so this reaches 1.15 s, and x takes its end value of 2 rather
    // than going beyond.
    anim.Step(0.9f); // past the end of a clip that plays once: sampled at its end, then stopped
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2);
    t.SetLocalPosition({5, 0, 0});
    anim.Step(0.1f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 5) << "nothing playing: the pose is left alone";

    anim.GetState("open")->wrapMode = WrapMode::Loop;
    ASSERT_TRUE(anim.Play("open"));
    anim.Step(1.25f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f) << "a loop wraps";
    ClipCurve grow = slide;
    grow.property = ClipCurve::Property::Scale;
    grow.values = {3, 3, 3, 3, 3, 3};
    // This replaces the slide curve, so nothing drives the position any more and x keeps its last
    // 0.5.
    clip->SetCurves({grow});
    anim.Sample();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 3) << "new curves are bound and sampled at once";
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
}

TEST_F(AnimationTest, StatesStoppedByDisablingReadAsSuchForTheRestOfTheFrame) {
    Animation& anim = MakeAnimated("Cut");
    anim.Play("open");
    // Deactivating the object stops its states, but which ones were playing stays known until the
    // next frame.
    anim.GetGameObject().SetActive(false);
    EXPECT_FALSE(anim.IsPlaying("open"));
    EXPECT_TRUE(anim.StoppedByDisable("open"));
    EXPECT_FALSE(anim.StoppedByDisable("other"));
    Frames(1);
    EXPECT_FALSE(anim.StoppedByDisable("open"));
    // Enabling again forgets it at once.
    anim.GetGameObject().SetActive(true);
    anim.Play("open");
    // No frame runs between these two calls, so only the enabling can have cleared the record.
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_FALSE(anim.StoppedByDisable("open"));
}
