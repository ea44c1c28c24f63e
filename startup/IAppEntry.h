#pragma once

#include "engine/core/Routine.h"

namespace Quern {

// The two start-up routines of a game entry, run in this order.
class IAppEntry {
public:
    virtual ~IAppEntry() = default;
    virtual Engine::Routine OnBeforeInit() = 0;
    virtual Engine::Routine OnGameStart() = 0;
};

} // namespace Quern
