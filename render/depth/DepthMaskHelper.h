#pragma once

#include "engine/core/Behaviour.h"

namespace BrixFramework {

// Puts its renderer's materials, except the depth-mask ones, in render queue renderQueue.
class DepthMaskHelper final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DepthMaskHelper"; }

    int renderQueue = 1998;

protected:
    void Awake() override;
};

} // namespace BrixFramework
