#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Triangles a renderer builds for one camera render (particle quads, line and trail strips), in world
// space: the vertex buffer a device uploads and draws with the renderer's material and no object
// transform. Rebuilt for every render; its storage is kept from one build to the next.
struct RenderGeometry {
    struct Vertex {
        Vector3 position;
        // 0..255 each: r, g, b, a.
        std::array<std::uint8_t, 4> color{255, 255, 255, 255};
        Vector2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    void Clear() {
        vertices.clear();
        indices.clear();
        ++version;
    }
    // The geometry as a mesh for the device, brought up to date with the last build.
    const Mesh& DeviceMesh() const;

    static std::array<std::uint8_t, 4> Pack(const Color& c) {
        // NaN packs as 0.
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(!(v > 0) ? 0
                                                      : (v >= 1 ? 255 : static_cast<int>(v * 255.0f + 0.5f)));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    // A quad of its bottom-left, top-left, top-right and bottom-right corners (uv (0, 0), (0, 1), (1, 1),
    // (1, 0)): two triangles wound clockwise as seen, the engine's front faces.
    void AddQuad(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight,
                 std::array<std::uint8_t, 4> color) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({bottomLeft, color, {0, 0}});
        vertices.push_back({topLeft, color, {0, 1}});
        vertices.push_back({topRight, color, {1, 1}});
        vertices.push_back({bottomRight, color, {1, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

private:
    int version = 0;
    mutable int meshVersion = -1;
    mutable std::shared_ptr<Mesh> mesh;
};

} // namespace Engine
