#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::Entity {

// Marks a trigger object; entities entering it report its id.
class TriggerSeed : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TriggerSeed"; }

    int TriggerID = 0;
};

} // namespace Quern::Entity
