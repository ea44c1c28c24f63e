#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace BrixFramework {

// The component on the root of every assembled model.
class ModelAux : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ModelAux"; }

    // Brings the model in line with the current quality settings.
    virtual void ApplyGameQuality() {}
};

} // namespace BrixFramework
