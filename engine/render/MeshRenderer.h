#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// A renderer of a plain mesh.
class MeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "MeshRenderer"; }
};

} // namespace Engine
