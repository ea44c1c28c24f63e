/*
 * Collects vertices and index triples for a UI mesh, with rectangles built from quads and quads
 * from two triangles. Vertices have to be added before the triangles that use them.
 */
#include "engine/ui/canvas/VertexHelper.h"

#include <stdexcept>

namespace Engine {

void VertexHelper::Clear() {
    vertices.clear();
    indices.clear();
}

void VertexHelper::AddVert(Vector3 position, Color color, Vector2 uv0, Vector2 uv1) {
    vertices.push_back({position, color, uv0, uv1});
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    int n = CurrentVertCount();
    // Checked before anything is inserted, so a throw leaves the index list unchanged.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
        throw std::out_of_range("triangle index past the vertices");
    }
    indices.insert(indices.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    int start = CurrentVertCount();
    for (const UIVertex& v : quad) {
        AddVert(v);
    }
    // The triangles share the diagonal between the first and third corners: with 4 vertices
    // already present they are 4, 5, 6 and 6, 7, 4.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(Rect position, Rect uv, Color color) {
    // The corners run around the edge, as AddUIVertexQuad needs.
    const UIVertex quad[4] = {{{position.x, position.y, 0}, color, {uv.x, uv.y}, {}},
                              {{position.x, position.YMax(), 0}, color, {uv.x, uv.YMax()}, {}},
                              {{position.XMax(), position.YMax(), 0}, color, {uv.XMax(), uv.YMax()}, {}},
                              {{position.XMax(), position.y, 0}, color, {uv.XMax(), uv.y}, {}}};
    AddUIVertexQuad(quad);
}

} // namespace Engine
