/*
 * Checks the life of a tween: it steps once a frame from the frame after its creation, reports
 * through callbacks, and ends by completion, by a kill or with its target. Most tests create
 * tweens, advance the quarter-second clock and compare the values and the callback log with exact
 * figures. Tweens are reached through their own handle, an id or their target, and can be nested
 * in a sequence that then drives them. Routines can wait for the end of a tween.
 */
#include "kits/Tween.h"

#include "KitsFixture.h"
#include "engine/assets/Material.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Kits::Ease;
using Kits::LoopType;
using Kits::Tween;

// A bare behaviour that gives the tests something to start routines on.
class Host : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Host"; }
};

class TweenTest : public KitsFixture {
protected:
    // A linear tween from 0 to 1 recording each value, and a log of its callbacks.
    std::shared_ptr<Kits::TweenerOf<float>> Recorded(float duration) {
        // The callbacks write to the fixture's members, so they must not outlive it; the base
        // fixture's teardown kills the remaining tweens first.
        auto t = Tween::To(0, 1, duration, [this](float v) { values.push_back(v); });
        t->SetEase(Ease::Linear)
            .OnStart([this] { log += "start "; })
            .OnStepComplete([this] { log += "loop "; })
            .OnComplete([this] { log += "complete "; })
            .OnKill([this] { log += "kill "; });
        return t;
    }

    std::vector<float> values;
    std::string log;
};

TEST_F(TweenTest, StepsFromTheNextFrameOnScaledOrUnscaledTimeAndEndsOnTheEndValue) {
    auto t = Recorded(1);
    float easedValue = 0;
    Tween::To(0, 8, 1, [&](float v) { easedValue = v; }); // the default ease
    EXPECT_TRUE(values.empty());
    Frames(2);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));
    // The default ease gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 8 is 6.
    EXPECT_EQ(easedValue, 6); // out-quad at one half
    Frames(3);
    // Five frames have passed but there are four values: the end value is written once. The kill
    // comes unasked after the completion, as auto-kill is on by default.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(log, "start loop complete kill ");
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // A stopped clock holds scaled tweens; unscaled ones go on.
    Engine::Time::SetTimeScale(0);
    float scaled = 0;
    float unscaled = 0;
    Tween::To(0, 1, 1, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
    Tween::To(0, 1, 1, [&](float v) { unscaled = v; })->SetEase(Ease::Linear).SetUpdate(true);
    Frames(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    auto stopped = Recorded(1);
    Frames(2);
    // A plain kill leaves the value where it stood and skips the loop and completion callbacks.
    stopped->Kill();
    Frames(3);
    EXPECT_EQ(values.back(), 0.5f);
    EXPECT_EQ(log, "start kill ");

    values.clear();
    log.clear();
    auto completed = Recorded(1);
    Frames(1);
    // With completion, the tween first jumps to its end value and reports the loop and the
    // completion, then the kill.
    completed->Kill(true);
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(log, "start loop complete kill ");
    // On a dead tween both calls do nothing, so the log must not grow.
    completed->Kill(true);
    completed->Complete();
    EXPECT_EQ(log, "start loop complete kill ");
}

TEST_F(TweenTest, ByIdAndByTarget) {
    Engine::GameObject& go = Engine::GameObject::Create("Moved");
    float a = 0;
    float b = 0;
    int completions = 0;
    Tween::To(0, 1, 1, [&](float v) { a = v; })->SetId("fx").OnComplete([&] { ++completions; });
    Tween::To(0, 1, 1, [&](float v) { b = v; })->SetId("fx");
    // A tween without a setter still runs. With its own id and no target, it must be untouched by
    // the calls below.
    auto other = Tween::To(0, 1, 1, nullptr);
    other->SetId("other");
    auto move = Tween::LocalMove(go.GetTransform(), {4, 0, 0}, 1);
    move->SetEase(Ease::Linear);
    Frames(1);

    EXPECT_TRUE(Tween::IsTweening("fx"));
    // The result counts the tweens reached, both of them, while just one carries a completion
    // callback.
    EXPECT_EQ(Tween::Complete("fx"), 2); // the last step runs
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening("fx"));
    // Completing has already killed both, so none is left under this id.
    EXPECT_EQ(Tween::Kill("fx"), 0);

    // One frame has brought the move to 1 of 4. The pause holds it there, and playing goes on to 2
    // instead of catching up.
    EXPECT_EQ(Tween::Pause(go.GetTransform()), 1);
    Frames(1);
    EXPECT_EQ(go.GetTransform().LocalPosition().x, 1);
    EXPECT_EQ(Tween::Play(go.GetTransform()), 1);
    Frames(1);
    EXPECT_EQ(go.GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(Tween::Kill(go.GetTransform(), true), 1);
    EXPECT_EQ(go.GetTransform().LocalPosition().x, 4);
    EXPECT_TRUE(other->IsPlaying());
    Tween::KillAll();
    EXPECT_FALSE(other->IsActive());
}

TEST_F(TweenTest, CompletionRunsOnceWhateverTheCallbacksDo) {
    struct Case {
        const char* name;
        std::function<void(Kits::Tweener&)> onComplete;
        std::function<void(Kits::Tweener&)> onUpdate;
    };
    const Case cases[] = {
        {"kill with completion inside completion", [](Kits::Tweener& t) { t.Kill(true); }, nullptr},
        {"complete by id inside completion", [](Kits::Tweener&) { Tween::Complete("t"); }, nullptr},
        {"kill all with completion inside completion", [](Kits::Tweener&) { Tween::KillAll(true); }, nullptr},
        {"kill with completion inside the last update", nullptr,
         [](Kits::Tweener& t) {
             // Elapsed reaches the duration of 1 in the final step, so this kill comes while the
             // tween is completing by itself.
             if (t.Elapsed() >= 1) {
                 t.Kill(true);
             }
         }},
        {"kill with completion inside an update", nullptr, [](Kits::Tweener& t) { t.Kill(true); }},
    };
    for (const Case& c : cases) {
        int completions = 0;
        int kills = 0;
        float last = 0;
        auto t = Tween::To(0, 1, 1, [&](float v) { last = v; });
        // A plain reference lets the callbacks reach the tween without owning it.
        Kits::Tweener& self = *t;
        t->SetId("t")
            .OnComplete([&] {
                ++completions;
                if (c.onComplete) {
                    c.onComplete(self);
                }
            })
            .OnUpdate([&] {
                if (c.onUpdate) {
                    c.onUpdate(self);
                }
            })
            .OnKill([&] { ++kills; });
        // The tween would end by itself after four frames; the two further ones would reveal a
        // second completion or kill. It must be dead before the loop turns, since its callbacks
        // refer to locals of this pass.
        Frames(6);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(kills, 1) << c.name;
        EXPECT_EQ(last, 1) << c.name;
        EXPECT_FALSE(t->IsActive()) << c.name;
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementWithAPerLoopCallback) {
    struct Case {
        LoopType type;
        std::vector<float> values;
    };
    // Each loop takes two frames. Yoyo runs up, down and up again, while Incremental starts each
    // loop where the last one ended.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1, 0.5f, 1, 0.5f, 1}},
        {LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
        {LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3}},
    };
    for (const Case& c : cases) {
        values.clear();
        log.clear();
        auto t = Recorded(0.5f);
        t->SetLoops(3, c.type);
        Frames(4);
        EXPECT_EQ(log, "start loop loop ");
        // The third loop ends in the sixth frame; the seventh must add neither a value nor a
        // callback.
        Frames(3);
        EXPECT_EQ(values, c.values) << static_cast<int>(c.type);
        EXPECT_EQ(log, "start loop loop loop complete kill ");
    }

    // Endless loops go on until killed.
    values.clear();
    auto endless = Recorded(0.5f);
    endless->SetLoops(-1, LoopType::Yoyo);
    Frames(40);
    EXPECT_TRUE(endless->IsPlaying());
    // Forty frames at two per loop. Complete ends even an endless tween.
    EXPECT_EQ(endless->CompletedLoops(), 20);
    endless->Complete();
    EXPECT_EQ(values.back(), 1);
    EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, DelaysAndSequencesOnTheFixedClock) {
    auto delayed = Recorded(0.5f);
    delayed->SetDelay(0.5f);
    Frames(1);
    EXPECT_TRUE(values.empty());
    // The second frame uses up the delay: the tween starts and writes its start value, with no
    // time left over to advance it.
    Frames(1);
    EXPECT_EQ(values, (std::vector<float>{0}));
    EXPECT_EQ(log, "start ");
    Frames(2);
    EXPECT_EQ(values.back(), 1);

    // a: 0 to 1 over 0.5 s; then 0.25 s of nothing and a callback; b joins a; c starts at 1 s.
    float a = 0, b = 0, c = 0;
    std::string seq;
    auto s = Tween::NewSequence();
    s->Append(Tween::To(0, 1, 0.5f, [&](float v) { a = v; }))
        .Join(Tween::To(0, 2, 0.25f, [&](float v) { b = v; }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { seq += "cb "; })
        .Insert(1, Tween::To(0, 1, 0.5f, [&](float v) { c = v; }));
    s->SetLoops(2).OnStepComplete([&] { seq += "loop "; }).OnComplete([&] { seq += "done "; });
    // The inserted tween starts at 1 s, after the interval has ended at 0.75 s, and stretches the
    // sequence to 1.5 s. Duration covers one loop.
    EXPECT_EQ(s->Duration(), 1.5f);
    // The nested tweens are not counted; the sequence alone is active.
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Frames(1);
    EXPECT_EQ(a, 0.75f); // out-quad
    EXPECT_EQ(b, 2);
    // Now at 0.75 s: the interval is over and the callback has run, but c waits until 1 s.
    Frames(2);
    EXPECT_EQ(seq, "cb ");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 0);
    Frames(3);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(seq, "cb loop ");
    // Six more frames are the second loop, in which the callback runs again.
    Frames(6);
    EXPECT_EQ(seq, "cb loop cb loop done ");
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PlayPauseRestartRewindAndGoto) {
    auto t = Recorded(1);
    // Without this the completion would kill the tween, and there would be nothing left to
    // restart.
    t->SetAutoKill(false);
    Frames(2);
    t->Pause();
    Frames(2);
    EXPECT_EQ(values.back(), 0.5f);
    EXPECT_FALSE(t->IsPlaying());
    // Goto writes the value at once, even while paused.
    t->Goto(0.75f);
    EXPECT_EQ(values.back(), 0.75f);
    t->Play();
    Frames(2);
    EXPECT_EQ(log, "start loop complete ");
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive()); // auto-kill off

    // Restart and Rewind both write the start value immediately, but Restart plays on while Rewind
    // waits for Play.
    t->Restart();
    EXPECT_EQ(values.back(), 0);
    Frames(1);
    EXPECT_EQ(values.back(), 0.25f);
    t->Rewind();
    EXPECT_EQ(values.back(), 0);
    Frames(2);
    EXPECT_EQ(values.back(), 0);
    t->Play();
    Frames(4);
    // The start callback is not repeated when the tween plays again.
    EXPECT_EQ(log, "start loop complete loop complete ");
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensUntouched) {
    Engine::GameObject& go = Engine::GameObject::Create("Moved");
    auto& host = Engine::GameObject::Create("Host").AddComponent<Host>();
    auto move = Tween::LocalMove(go.GetTransform(), {4, 0, 0}, 1);
    int calls = 0;
    move->OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // Nested in a sequence, which plays on to its end.
    auto scale = Tween::Scale(go.GetTransform(), {2, 2, 2}, 1);
    auto s = Tween::NewSequence();
    s->Append(scale).AppendInterval(1);
    bool resumed = false;
    // The routine takes its own shared pointer, which keeps the tween alive while it waits.
    host.StartRoutine([](std::shared_ptr<Kits::Tweener> t, bool& out) -> Engine::Routine {
        co_await t->WaitForCompletion();
        out = true;
    }(move, resumed));
    Frames(1);
    EXPECT_EQ(calls, 1);
    // From here on no update or completion callback may run, yet the waiting routine is released.
    Engine::Object::DestroyImmediate(&go);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(scale->IsActive());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(resumed);
    // The sequence keeps its full 2 s, eight frames in all, although its nested tween has ended
    // early.
    Frames(5);
    EXPECT_TRUE(s->IsComplete());
    move->Kill(true);
    move->Complete();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ARoutineWaitsForCompletion) {
    auto& host = Engine::GameObject::Create("Host").AddComponent<Host>();
    auto t = Tween::To(0, 1, 0.5f, nullptr);
    int resumedAt = 0;
    host.StartRoutine([](std::shared_ptr<Kits::Tweener> tween, int& out) -> Engine::Routine {
        co_await tween->WaitForCompletion();
        out = Engine::Time::FrameCount();
    }(t, resumedAt));
    Frames(2);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(resumedAt, 0);
    // Routines step before tweens: the wait ends in the frame after the completion.
    Frames(1);
    // The tween completed in frame 2, after the routines had already stepped.
    EXPECT_EQ(resumedAt, 3);

    auto delayed = Tween::DelayedCall(
        0.5f, [&] { resumedAt = -1; }, true);
    Frames(1);
    EXPECT_EQ(resumedAt, 3);
    Frames(1);
    EXPECT_EQ(resumedAt, -1);
}

TEST_F(TweenTest, EngineObjectTweensReachTheirProperty) {
    Engine::GameObject& go = Engine::GameObject::Create("Moved");
    Engine::Transform& t = go.GetTransform();
    auto& source = go.AddComponent<Engine::AudioSource>();
    auto material = std::make_shared<Engine::Material>(nullptr);
    material->SetFloat("_Progress", 1);

    // Half-way values of linear tweens.
    t.SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1)->SetEase(Ease::Linear);
    Tween::LocalMoveAxis(t, 1, 4, 1)->SetEase(Ease::Linear);
    Tween::Fade(source, 0, 1)->SetEase(Ease::Linear);
    Tween::MaterialFloat(*material, "_Progress", 3, 1)->SetEase(Ease::Linear);
    // Each tween starts from the property's current value: the height goes from 0 to 4 and stands
    // at 2, the material from 1 to 3 and stands at 2.
    Frames(2);
    EXPECT_NEAR(t.LocalEulerAngles().y, 0, 1e-3f); // the shortest way, through 0
    EXPECT_EQ(t.LocalPosition().y, 2);
    EXPECT_EQ(source.Volume(), 0.5f);
    EXPECT_EQ(material->GetFloat("_Progress"), 2);
    Frames(2);
    EXPECT_NEAR(t.LocalEulerAngles().y, 10, 1e-3f);
    EXPECT_EQ(source.Volume(), 0);
}

} // namespace
