#include "engine/assets/Mesh.h"

#include <algorithm>
#include <numeric>

namespace Engine {

int Mesh::TriangleCount() const {
    return std::accumulate(subMeshes.begin(), subMeshes.end(), 0,
                           [](int sum, const SubMesh& s) { return sum + s.triangleCount; });
}

const Mesh::SubMesh* Mesh::SubMeshDrawn(int index) const {
    if (subMeshes.empty() || index < 0) {
        return nullptr;
    }
    return &subMeshes[std::min(static_cast<size_t>(index), subMeshes.size() - 1)];
}

std::shared_ptr<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(Name());
    copy->vertexCount = vertexCount;
    copy->subMeshCount = subMeshCount;
    copy->subMeshes = subMeshes;
    copy->bounds = bounds;
    copy->bindposes = bindposes;
    return copy;
}

} // namespace Engine
