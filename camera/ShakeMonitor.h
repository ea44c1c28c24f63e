#pragma once

#include "engine/core/math/Vector3.h"
#include "foundation/SingletonManagerBehaviour.h"

#include <functional>

namespace BrixFramework {

// Calls the scripts' function when the accelerometer reading changes from one frame to the next by more
// than a threshold: the squared length of the change (type 0), or its x, y or z part (types 1 to 3).
class ShakeMonitor : public SingletonManagerBehaviour<ShakeMonitor> {
public:
    using Callback = std::function<void()>;

    std::string_view TypeName() const override { return "BrixFramework.ShakeMonitor"; }

    static void StartShakeMonitor(Callback callback);
    static void StartShakeMonitor(Callback callback, float shakeThreshold, int thresholdType,
                                  bool triggerOnlyOnce);
    static void StopShakeMonitor();

    // The measure of `thresholdType` between two readings; 0 for an unknown type.
    static float Measure(int thresholdType, Engine::Vector3 old, Engine::Vector3 now);
    bool HasCallback() const { return static_cast<bool>(shakeCallback); }

    float ShakeThreshold = 2;
    int ThresholdType = 0;
    bool TriggerOnlyOnce = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Arm(Callback callback);

    Engine::Vector3 oldAcceleration;
    Callback shakeCallback;
    // Counts the stored callbacks, so a callback replaced during its own call is not the one cleared.
    int generation = 0;
    bool calling = false;
};

} // namespace BrixFramework
