#pragma once

#include "engine/core/math/Vector3.h"

#include <vector>

namespace Engine {

// The loaded navigation meshes as triangles: three vertex indices and one area per triangle.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

} // namespace Engine
