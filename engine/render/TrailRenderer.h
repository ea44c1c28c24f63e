#pragma once

#include "engine/render/LineStripRenderer.h"

#include <deque>

namespace Engine {

// A renderer of the trail its object leaves: while emitting, the object's position is kept each frame it
// has moved at least `minVertexDistance` from the last kept one, and each kept point fades out `time`
// seconds (game time) later. The strip runs from the object (width and colour at 0) to the oldest point
// (at 1). With `autodestruct`, the object is destroyed once its trail has gone and it stands still.
class TrailRenderer : public LineStripRenderer {
public:
    std::string_view TypeName() const override { return "TrailRenderer"; }

    // Drops the trail (counted).
    void Clear();
    int ClearCount() const { return clears; }
    int PositionCount() const { return static_cast<int>(points.size()); }
    // The kept points, newest first, with the object's position in front while emitting.
    std::vector<Vector3> TrailPositions() const;

    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

    Bounds WorldBounds() const override;
    const RenderGeometry* BuildGeometry(const Camera& camera) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { points.clear(); }

private:
    struct Point {
        Vector3 position;
        double time;
    };
    // Newest at the back.
    std::deque<Point> points;
    double now = 0;
    int clears = 0;
};

} // namespace Engine
