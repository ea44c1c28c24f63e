#pragma once

#include "engine/core/Routine.h"

#include <optional>

namespace Engine {

// A frame-stepped routine handed to scripts before it runs; started once, on a host behaviour.
class LuaRoutine {
public:
    explicit LuaRoutine(Routine routine) : routine(std::move(routine)) {}

    bool IsStarted() const { return !routine.has_value(); }
    // Throws LuaException when the routine has been started already.
    RoutineHandle StartOn(Behaviour& host);

private:
    std::optional<Routine> routine;
};

} // namespace Engine
