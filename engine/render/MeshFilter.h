#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

// The mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    std::string_view TypeName() const override { return "MeshFilter"; }

    Ref<Mesh> sharedMesh;
};

} // namespace Engine
