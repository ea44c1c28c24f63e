/*
 * Runs the countdown: StartTimer loads the full duration and interval, and Update subtracts the
 * time since the previous frame from both. InitTimer has to come first, since it supplies those
 * lengths.
 */
#include "sdk/account/TimerBase.h"

#include "engine/core/Time.h"

namespace RillSDK {

void TimerBase::InitTimer(float duration, float interval) {
    mDuration = duration;
    mIntervalDuration = interval;
    isPaused = true;
}

void TimerBase::StartTimer() {
    // Without this, the first Update would also subtract the time before the start.
    mLastFrameTime = Engine::Time::TimeSinceStart();
    isPaused = false;
    mTime = mDuration;
    mIntervalTime = mIntervalDuration;
    StartCallbackBase();
}

void TimerBase::StopTimer() {
    isPaused = true;
    StopCallbackBase();
}

void TimerBase::StartCallbackBase() {
    if (mCallbackStart) {
        mCallbackStart();
    }
    StartCallback();
}

void TimerBase::StopCallbackBase() {
    if (mCallbackStop) {
        mCallbackStop();
    }
    StopCallback();
}

void TimerBase::TickCallbackBase() {
    if (mCallbackTick) {
        mCallbackTick();
    }
    TickCallback();
}

void TimerBase::Update() {
    if (isPaused) {
        return;
    }
    const float now = Engine::Time::TimeSinceStart();
    const float elapsed = now - mLastFrameTime;
    mLastFrameTime = now;
    mTime -= elapsed;
    mIntervalTime -= elapsed;
    if (mIntervalTime < 0) {
        TickCallbackBase();
        // Adding the interval keeps the overshoot: with interval 1, a rest of -0.3 becomes 0.7. At
        // most one tick fires per frame.
        mIntervalTime += mIntervalDuration;
    }
    if (mTime < 0) {
        StopCallbackBase();
        isPaused = true;
    }
}

} // namespace RillSDK
