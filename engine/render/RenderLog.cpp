/*
 * Takes snapshots of materials and draws for the render records, finds the records of a camera and
 * drops old ones.
 */
#include "engine/render/RenderLog.h"

#include "engine/render/RenderGeometry.h"
#include "engine/render/Renderer.h"

namespace Engine {

RenderLog::MaterialState RenderLog::MaterialState::Of(const Material* m) {
    if (m == nullptr) {
        // No material gives the defaults: empty names and render queue -1.
        return {};
    }
    const Shader* s = m->GetShader();
    return {m->Name(), s != nullptr ? s->Name() : std::string(), m->ShaderKeywords(), m->Properties(),
            m->RenderQueue()};
}

RenderLog::Draw RenderLog::Draw::Of(Renderer& renderer, Material* material, int materialIndex, int pass,
                                    int passCount) {
    Draw d{&renderer, material, materialIndex, pass, passCount, renderer.shadowCastingMode};
    // Geometry built for this render goes first; the mesh is asked for only when there is none.
    // With neither, both counts stay 0.
    if (const RenderGeometry* built = renderer.DrawnGeometry()) {
        d.vertices = static_cast<int>(built->vertices.size());
        d.triangles = built->TriangleCount();
    } else if (const Mesh* mesh = renderer.DrawnMesh()) {
        const Mesh::SubMesh* sub = mesh->SubMeshDrawn(materialIndex);
        d.vertices = sub != nullptr ? sub->vertexCount : mesh->vertexCount;
        d.triangles = sub != nullptr ? sub->triangleCount : 0;
    }
    return d;
}

// The pointers lead into the log itself, so they hold only until it next grows, is trimmed or is
// cleared.
std::vector<const RenderLog::CameraRender*> RenderLog::RendersOf(std::string_view camera, int frame) {
    std::vector<const CameraRender*> out;
    for (const CameraRender& r : renders) {
        if (r.frame == frame && r.cameraName == camera) {
            out.push_back(&r);
        }
    }
    return out;
}

void RenderLog::Trim(int currentFrame) {
    // At frame 10 the limit is 9: records of frames 9 and 10 stay, those of 8 and before go.
    auto old = [currentFrame](const auto& r) { return r.frame < currentFrame - 1; };
    std::erase_if(renders, old);
    std::erase_if(blits, old);
    std::erase_if(meshDraws, old);
    std::erase_if(commandBufferRuns, old);
}

void RenderLog::Clear() {
    renders.clear();
    blits.clear();
    meshDraws.clear();
    commandBufferRuns.clear();
}

} // namespace Engine
