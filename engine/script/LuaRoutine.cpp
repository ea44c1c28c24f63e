/*
 * Hands a held routine to a host behaviour at most once, emptying the holder before the host
 * receives it.
 */
#include "engine/script/LuaRoutine.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaException.h"

namespace Engine {

RoutineHandle LuaRoutine::StartOn(Behaviour& host) {
    if (!routine) {
        throw LuaException("the routine has already been started");
    }
    Routine r = std::move(*routine);
    routine.reset();
    return host.StartRoutine(std::move(r));
}

} // namespace Engine
