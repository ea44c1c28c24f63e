#pragma once

#include "engine/core/Behaviour.h"
#include "render/depth/DepthTag.h"

namespace BrixFramework {

// Registers its object's renderer under Tag for the command-buffer depth while enabled.
class DepthGenMark final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DepthGenMark"; }

    DepthTag Tag = DepthTag::Ground;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BrixFramework
