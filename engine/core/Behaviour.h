#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

// A component with an enabled flag that hosts frame-stepped routines.
class Behaviour : public Component {
public:
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value);

    // Runs the routine's first step now; later steps run as its waits complete. Starting on an inactive
    // host logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

private:
    bool enabled = true;
};

} // namespace Engine
