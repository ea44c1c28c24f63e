#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// Marks a canvas whose images and texts share one material.
class BatchCanvas : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BatchCanvas"; }
};

} // namespace Quern::UI
