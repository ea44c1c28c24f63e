#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

// A component that localises its object once, on creation.
class LocallizationComponent : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "LocallizationComponent"; }

    // Applies the current language; nothing in the base.
    virtual void CheckLocallization() {}

protected:
    void Awake() override;
};
