/*
 * Holds the playback state of one tween: delay, loops, direction, completion and callbacks. Step
 * turns frame time into a new position and Seek moves there; Goto and Complete also go through
 * Seek. ApplyAt then turns loop and position into an eased value, which the derived class writes
 * in Apply. Callbacks may kill the tween, so `active` is tested again after them, and the tween
 * must be owned by a shared_ptr because Seek and Kill hold on to it while they run.
 */
#include "kits/Tweener.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/TimeLine.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Kits {

namespace {

// A copy runs, so a callback may replace itself on its tween.
void Call(const Tweener::Callback& fn) {
    if (fn) {
        Tweener::Callback copy = fn;
        copy();
    }
}

} // namespace

Tweener::Tweener(float duration) : duration(duration), createdFrame(Engine::Time::FrameCount()) {}

Tweener& Tweener::SetId(std::string value) {
    id = std::move(value);
    return *this;
}

Tweener& Tweener::SetTarget(const Engine::Object* object) {
    target = const_cast<Engine::Object*>(object);
    // Remembered separately because a lost target also reads as null, which must differ from never
    // having had one.
    hasTarget = object != nullptr;
    return *this;
}

Tweener& Tweener::SetEase(Ease value) {
    ease = value;
    // ApplyAt prefers a curve, so an old one would hide the new ease.
    curve = nullptr;
    return *this;
}

Tweener& Tweener::SetEase(Curve value) {
    curve = std::move(value);
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    delay = seconds;
    // Before the start this begins the wait anew; afterwards the value counts just for Restart and
    // Rewind.
    if (!startCalled) {
        delayLeft = seconds;
    }
    return *this;
}

Tweener& Tweener::SetLoops(int count, LoopType type) {
    loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType = type;
    return *this;
}

Tweener& Tweener::SetUpdate(bool value) {
    ignoreTimeScale = value;
    return *this;
}

Tweener& Tweener::SetAutoKill(bool value) {
    autoKill = value;
    return *this;
}

Tweener& Tweener::SetSpeed(float value) {
    speed = value;
    return *this;
}

Tweener& Tweener::OnStart(Callback fn) {
    onStart = std::move(fn);
    return *this;
}

Tweener& Tweener::OnUpdate(Callback fn) {
    onUpdate = std::move(fn);
    return *this;
}

Tweener& Tweener::OnStepComplete(Callback fn) {
    onStepComplete = std::move(fn);
    return *this;
}

Tweener& Tweener::OnComplete(Callback fn) {
    onComplete = std::move(fn);
    return *this;
}

Tweener& Tweener::OnKill(Callback fn) {
    onKill = std::move(fn);
    return *this;
}

void Tweener::Play() {
    if (active && !complete) {
        playing = true;
    }
}

void Tweener::Pause() {
    playing = false;
}

void Tweener::Restart(bool includeDelay) {
    if (!active) {
        return;
    }
    ResetPlayback();
    delayLeft = includeDelay ? delay : 0;
    // A tween that has not started up has no start value to show yet, so its first step does that.
    if (startupDone && delayLeft <= 0) {
        Seek(0, false);
    }
    playing = active;
}

void Tweener::Rewind() {
    if (!active) {
        return;
    }
    ResetPlayback();
    delayLeft = delay;
    if (startupDone) {
        ApplyAt(0, 0);
    }
    playing = false;
}

void Tweener::Goto(float position, bool andPlay) {
    if (!active) {
        return;
    }
    delayLeft = 0;
    const double to = position < 0 ? 0 : position;
    // Moving back still calls onUpdate, but not the start, step or completion callbacks.
    Seek(to, to >= elapsed);
    if (active) {
        playing = andPlay && !complete;
    }
}

void Tweener::Complete() {
    if (!active || complete) {
        return;
    }
    if (loops < 0) {
        // An endless tween ends with its current loop: two loops done makes the count 3. The new
        // count stays for later restarts.
        loops = completedLoops + 1;
    }
    delayLeft = 0;
    Seek(FullDuration(), true);
}

void Tweener::Kill(bool completeFirst) {
    if (!active) {
        return;
    }
    const auto keep = shared_from_this();
    if (completeFirst && !TargetLost()) {
        Complete();
        if (!active) {
            return;
        }
        // Covers a tween that was already complete, where Complete returns early; `completeCalled`
        // prevents a second call.
        RunCompletion();
        if (!active) {
            return;
        }
    }
    // Cleared before the callbacks, so a Kill from inside them returns at once.
    active = false;
    playing = false;
    OnKilled();
    Call(onKill);
}

Engine::WaitUntil Tweener::WaitForCompletion() const {
    // The weak reference lets the tween die while a routine waits, and that, like a kill, ends the
    // wait.
    return Engine::WaitUntil{[self = weak_from_this()] {
        const auto t = self.lock();
        return !t || !t->active || t->complete;
    }};
}

void Tweener::Step(float dt) {
    if (!active || !playing || complete) {
        return;
    }
    if (TargetLost()) {
        Drop();
        return;
    }
    double d = static_cast<double>(dt) * speed;
    if (hasTarget) {
        // Time lines also slow tweens that ignore the global time scale, and they stretch the
        // delay.
        d *= TargetTimeScale();
    }
    if (delayLeft > 0) {
        delayLeft -= d;
        if (delayLeft > 0) {
            return;
        }
        // The overshoot is kept: 0.1 of delay left and a step of 0.25 move the tween by 0.15.
        d = -delayLeft;
        delayLeft = 0;
    }
    Seek(elapsed + d, true);
}

void Tweener::Seek(double to, bool forward) {
    if (!active) {
        return;
    }
    if (TargetLost()) {
        Drop();
        return;
    }
    const auto keep = shared_from_this();
    // Startup must come before the first value is applied, and once done it is not repeated by
    // Restart.
    if (!startupDone) {
        startupDone = true;
        Startup();
    }
    if (!startCalled && forward) {
        startCalled = true;
        Call(onStart);
        if (!active) {
            return;
        }
    }
    const double full = FullDuration();
    const bool finish = to >= full;
    to = finish ? full : (to < 0 ? 0 : to);
    const int before = completedLoops;
    elapsed = to;
    if (finish) {
        completedLoops = loops;
        ApplyAt(loops - 1, duration);
        complete = true;
        playing = false;
    } else {
        // With duration 2 and 3 loops, 5 is loop 2 at position 1, and 4 is the end of loop 1.
        completedLoops = static_cast<int>(std::floor(to / duration));
        const double position = to - completedLoops * static_cast<double>(duration);
        // Exactly on a loop's end, the value is that loop's end value.
        if (position == 0 && completedLoops > 0) {
            ApplyAt(completedLoops - 1, duration);
        } else {
            ApplyAt(completedLoops, position);
        }
        complete = false;
        completeCalled = false;
    }
    if (!active) {
        return;
    }
    Call(onUpdate);
    // One step may cross several loop ends: going from 1 to 5 with duration 2 calls back twice.
    for (int i = before; forward && active && i < completedLoops; ++i) {
        Call(onStepComplete);
    }
    if (!active || !finish || !forward) {
        return;
    }
    RunCompletion();
    if (active && autoKill && !nested) {
        Kill();
    }
}

void Tweener::ApplyAt(int loop, double position) {
    float t = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        // Flipped before easing, so the way back retraces the same curve.
        t = 1 - t;
    }
    const float eased = curve ? curve(t) : Easing::Evaluate(ease, t);
    Apply(eased, loopType == LoopType::Incremental ? loop : 0);
}

void Tweener::RunCompletion() {
    if (completeCalled) {
        return;
    }
    completeCalled = true;
    Call(onComplete);
}

// Unlike Kill, this calls neither onComplete nor onKill, as the target they may use is gone.
void Tweener::Drop() {
    active = false;
    playing = false;
    OnKilled();
}

void Tweener::ResetPlayback() {
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    completeCalled = false;
    OnRewind();
}

double Tweener::FullDuration() const {
    if (duration <= 0) {
        return 0;
    }
    return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
}

float Tweener::TargetTimeScale() const {
    const Engine::Object* obj = target.Get();
    if (const auto* go = dynamic_cast<const Engine::GameObject*>(obj)) {
        return TimeLine::ScaleOf(*go);
    }
    if (const auto* c = dynamic_cast<const Engine::Component*>(obj)) {
        return TimeLine::ScaleOf(c->GetGameObject());
    }
    // A target that is neither game object nor component has no place in the hierarchy, so no time
    // line reaches it.
    return 1;
}

} // namespace Kits
