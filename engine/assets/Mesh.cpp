#include "engine/assets/Mesh.h"

namespace Engine {

std::shared_ptr<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(Name());
    copy->vertexCount = vertexCount;
    copy->subMeshCount = subMeshCount;
    copy->bounds = bounds;
    copy->bindposes = bindposes;
    return copy;
}

} // namespace Engine
