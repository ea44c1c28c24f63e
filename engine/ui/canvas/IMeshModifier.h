#pragma once

namespace Engine {

class VertexHelper;

// Implemented by components that rewrite the mesh of the graphic on their object.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

} // namespace Engine
