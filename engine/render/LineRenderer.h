#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/render/LineStripRenderer.h"

#include <vector>

namespace Engine {

// A renderer of a polyline through its points, in world space or in its object's space.
class LineRenderer : public LineStripRenderer {
public:
    std::string_view TypeName() const override { return "LineRenderer"; }

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    // Indices outside the points are ignored (reads give the origin).
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < PositionCount()) {
            positions[static_cast<size_t>(index)] = p;
        }
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)]
                                                     : Vector3::Zero();
    }
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    const std::vector<Vector3>& GetPositions() const { return positions; }

    bool useWorldSpace = true;
    bool loop = false;

    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    Bounds WorldBounds() const override;
    const RenderGeometry* BuildGeometry(const Camera& camera) override;

private:
    std::vector<Vector3> positions;
};

} // namespace Engine
