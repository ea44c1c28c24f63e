#pragma once

#include "engine/core/math/Rect.h"
#include "engine/ui/canvas/UIVertex.h"

#include <vector>

namespace Engine {

// The mesh a graphic builds and its mesh modifiers rewrite: vertices and triangles.
class VertexHelper {
public:
    void Clear();
    int CurrentVertCount() const { return static_cast<int>(vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices.size()); }
    void AddVert(Vector3 position, Color color, Vector2 uv0, Vector2 uv1 = {});
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(int a, int b, int c);
    // Four vertices as two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // A rectangle in one colour, its corners mapped to the corners of `uv`.
    void AddQuad(Rect position, Rect uv, Color color);
    UIVertex PopulateUIVertex(int index) const { return vertices.at(static_cast<size_t>(index)); }
    void SetUIVertex(const UIVertex& v, int index) { vertices.at(static_cast<size_t>(index)) = v; }

    const std::vector<UIVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }

private:
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

} // namespace Engine
