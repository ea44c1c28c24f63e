#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// Switches the fog off while the camera on its object renders.
class CamFogDisabler : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CamFogDisabler"; }
};

} // namespace Quern::UI
