/*
 * Compares each frame's accelerometer reading with the one before and calls the stored function
 * when the change is large enough. Starting stores the function and enables the component;
 * disabling it drops the function, except during the call itself.
 */
#include "camera/ShakeMonitor.h"

#include "engine/input/Input.h"

#include <cmath>

namespace BrixFramework {

void ShakeMonitor::Arm(Callback callback) {
    shakeCallback = std::move(callback);
    ++generation;
    SetEnabled(true);
}

void ShakeMonitor::StartShakeMonitor(Callback callback) {
    if (ShakeMonitor* m = Instance()) {
        m->Arm(std::move(callback));
    }
}

void ShakeMonitor::StartShakeMonitor(Callback callback, float shakeThreshold, int thresholdType,
                                     bool triggerOnlyOnce) {
    if (ShakeMonitor* m = Instance()) {
        // These settings stay on the instance, so a later start with only a callback uses them
        // again.
        m->ShakeThreshold = shakeThreshold;
        m->ThresholdType = thresholdType;
        m->TriggerOnlyOnce = triggerOnlyOnce;
        m->Arm(std::move(callback));
    }
}

void ShakeMonitor::StopShakeMonitor() {
    if (ShakeMonitor* m = Instance()) {
        m->SetEnabled(false);
    }
}

float ShakeMonitor::Measure(int thresholdType, Engine::Vector3 old, Engine::Vector3 now) {
    const Engine::Vector3 d = old - now;
    switch (thresholdType) {
    case 0:
        return Engine::Vector3::Dot(d, d);
    case 1:
        return d.x;
    case 2:
        return d.y;
    case 3:
        return d.z;
    default:
        return 0;
    }
}

void ShakeMonitor::OnEnable() {
    // A fresh baseline keeps movement made while disabled from counting as a shake.
    oldAcceleration = Engine::Input::Acceleration();
}

void ShakeMonitor::OnDisable() {
    // A callback stopping the monitor from its own call is dealt with after the call.
    if (!calling) {
        shakeCallback = nullptr;
    }
}

void ShakeMonitor::Update() {
    const float measure = Measure(ThresholdType, oldAcceleration, Engine::Input::Acceleration());
    // Axis measures are signed, hence the absolute value. With threshold 2, a change of (1, 1, 1)
    // measures 3 in type 0 and fires, but 1 in type 1.
    if (std::abs(measure) > ShakeThreshold && shakeCallback) {
        const int called = generation;
        // The copy keeps the running function alive if it replaces shakeCallback.
        const Callback cb = shakeCallback;
        calling = true;
        cb();
        calling = false;
        if (TriggerOnlyOnce && generation == called) {
            shakeCallback = nullptr;
        }
    }
    oldAcceleration = Engine::Input::Acceleration();
}

} // namespace BrixFramework
