#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::Entity {

// Marks a trigger object; entities entering it report its id.
class TriggerSeed : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TriggerSeed"; }

    int TriggerID = -1;
    // True for triggers made by the trigger factory, false for triggers placed in scenes.
    bool IsDynamic = false;
};

} // namespace Quern::Entity
