#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// A renderer of a plain mesh: the mesh filter's on the same object.
class MeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "MeshRenderer"; }
    const Mesh* DrawnMesh() const override;
};

} // namespace Engine
