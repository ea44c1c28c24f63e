#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// The lighting of the UI drawn by the camera on its object.
class UILighting : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UILighting"; }
};

} // namespace Quern::UI
