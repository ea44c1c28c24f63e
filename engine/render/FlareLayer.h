#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

// Lets its camera draw the lens flares of the scene's lights while enabled.
class FlareLayer : public Behaviour {
public:
    std::string_view TypeName() const override { return "FlareLayer"; }
};

} // namespace Engine
