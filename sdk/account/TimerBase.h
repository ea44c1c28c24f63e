/*
 * Declares a timer that can be used in two ways: by setting callbacks from outside or by
 * overriding the protected hooks in a subclass. Both may be combined; the callback runs before the
 * hook.
 */
#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace RillSDK {

// A per-frame countdown on scaled game time with an interval tick; starts paused and has no resume.
class TimerBase : public Engine::Behaviour {
public:
    using Action = std::function<void()>;

    std::string_view TypeName() const override { return "RillSDK.TimerBase"; }

    void InitTimer(float duration, float interval);
    void StartTimer();
    // Freezes the countdown without any callback, unlike StopTimer; a later StartTimer begins
    // again from the full duration.
    void PauseTimer() { isPaused = true; }
    void StopTimer();
    void SetStartCallback(Action a) { mCallbackStart = std::move(a); }
    void SetStopCallback(Action a) { mCallbackStop = std::move(a); }
    void SetTickCallback(Action a) { mCallbackTick = std::move(a); }
    void StartCallbackBase();
    void StopCallbackBase();
    void TickCallbackBase();

    bool IsPaused() const { return isPaused; }
    // Slightly below zero once the timer has run out, because the last frame's overshoot is not
    // clamped.
    float RemainingTime() const { return mTime; }

    void Update() override;

protected:
    virtual void StartCallback() {}
    virtual void StopCallback() {}
    virtual void TickCallback() {}

    float mLastFrameTime = 0;
    float mTime = 0;
    float mIntervalTime = 0;
    float mDuration = 0;
    float mIntervalDuration = 0;
    bool isPaused = true;
    Action mCallbackStop, mCallbackStart, mCallbackTick;
};

} // namespace RillSDK
