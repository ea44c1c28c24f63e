#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// The renderer of the particle system on the same object.
class ParticleSystemRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "ParticleSystemRenderer"; }
};

} // namespace Engine
