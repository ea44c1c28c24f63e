#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kits/Ease.h"
#include "kits/Easing.h"
#include "kits/LoopType.h"

#include <functional>
#include <memory>
#include <string>

namespace Kits {

// One timed change: timing, easing, loops, callbacks and control. Value tweens and sequences derive from
// it; Tween makes them and steps the running ones once per frame.
//
// Callbacks may start, kill or complete any tween, this one included: no callback of one tween runs twice
// for one pass, and a tween whose target was destroyed ends without touching it or calling back.
class Tweener : public std::enable_shared_from_this<Tweener> {
public:
    using Callback = std::function<void()>;
    using Curve = std::function<float(float)>;

    explicit Tweener(float duration);
    virtual ~Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Settings, each returning the tween.
    Tweener& SetId(std::string value);
    // The object the tween changes; its destruction ends the tween, its time lines scale the tween's time.
    Tweener& SetTarget(const Engine::Object* object);
    Tweener& SetEase(Ease value);
    // A curve from progress 0..1 to eased progress, in place of the numbered eases.
    Tweener& SetEase(Curve value);
    Tweener& SetDelay(float seconds);
    // `count` loops in all; -1 loops for ever.
    Tweener& SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled time when `ignoreTimeScale`, else scaled time.
    Tweener& SetUpdate(bool ignoreTimeScale);
    // With auto-kill off, a completed tween stays, to be restarted or rewound.
    Tweener& SetAutoKill(bool value);
    // This tween's own time scale.
    Tweener& SetSpeed(float value);
    Tweener& OnStart(Callback fn);
    Tweener& OnUpdate(Callback fn);
    // After each loop, the last one included.
    Tweener& OnStepComplete(Callback fn);
    Tweener& OnComplete(Callback fn);
    Tweener& OnKill(Callback fn);

    const std::string& Id() const { return id; }
    // The target while it exists; null without one or once destroyed.
    const Engine::Object* Target() const { return target.Get(); }
    bool IgnoresTimeScale() const { return ignoreTimeScale; }
    float Duration() const { return duration; }
    float Delay() const { return delay; }
    int Loops() const { return loops; }
    // Time played past the delay, over all loops.
    float Elapsed() const { return static_cast<float>(elapsed); }
    int CompletedLoops() const { return completedLoops; }

    void Play();
    void Pause();
    // From the start again, playing; the values captured at the first start are kept.
    void Restart(bool includeDelay = true);
    // Back to the start value, paused.
    void Rewind();
    // To `position` seconds past the delay, over all loops; playing afterwards only with `andPlay`.
    void Goto(float position, bool andPlay = false);
    // To the end value now, with the update and completion callbacks. An endless tween ends with its
    // current loop.
    void Complete();
    // Ends the tween where it stands, or completed first with `complete`.
    void Kill(bool complete = false);

    // Not paused, not complete, not killed.
    bool IsPlaying() const { return active && playing && !complete; }
    // Not killed.
    bool IsActive() const { return active; }
    bool IsComplete() const { return complete; }
    // For routines: `co_await tween->WaitForCompletion();` resumes once the tween completed or was killed.
    Engine::WaitUntil WaitForCompletion() const;

    // Advances by `dt` seconds of the tween's clock.
    void Step(float dt);

protected:
    // Reads the start values; once, at the first step past the delay.
    virtual void Startup() {}
    // Sets the value at eased progress `eased` of loop `loop` (0 unless loops are incremental).
    virtual void Apply(float eased, int loop) = 0;
    // Rewinding or restarting: nested tweens go back to their start too.
    virtual void OnRewind() {}
    virtual void OnKilled() {}
    void SetDuration(float value) { duration = value; }
    bool TargetLost() const { return hasTarget && !target; }

private:
    friend class Sequence;
    friend class Tween;

    // To `to` seconds past the delay; loop and completion callbacks only when moving forward.
    void Seek(double to, bool forward);
    void ApplyAt(int loop, double position);
    void RunCompletion();
    void Drop();
    void ResetPlayback();
    double FullDuration() const;
    float TargetTimeScale() const;

    std::string id;
    Engine::Ref<Engine::Object> target;
    bool hasTarget = false;
    Ease ease = Easing::Default;
    Curve curve;
    float duration;
    float delay = 0;
    float speed = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    double elapsed = 0;
    double delayLeft = 0;
    int completedLoops = 0;
    int createdFrame;
    bool startupDone = false;
    bool startCalled = false;
    bool playing = true;
    bool complete = false;
    bool completeCalled = false;
    bool active = true;
    bool nested = false;
};

} // namespace Kits
