/*
 * Turns the built triangles into a mesh on request, copying them only when the version has moved
 * since the last copy.
 */
#include "engine/render/RenderGeometry.h"

namespace Engine {

const Mesh& RenderGeometry::DeviceMesh() const {
    if (mesh == nullptr) {
        mesh = std::make_shared<Mesh>();
    }
    // Only Clear moves the version, so a build has to start with it to show up here.
    if (meshVersion != version) {
        meshVersion = version;
        std::vector<Vector3> positions;
        positions.reserve(vertices.size());
        mesh->colors.clear();
        mesh->uv.clear();
        for (const Vertex& v : vertices) {
            positions.push_back(v.position);
            mesh->colors.push_back(
                {v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f});
            mesh->uv.push_back({v.uv.x, v.uv.y});
        }
        mesh->SetGeometry(std::move(positions), {indices});
        mesh->MarkGeometryChanged();
    }
    return *mesh;
}

} // namespace Engine
