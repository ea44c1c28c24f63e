/*
 * Records where the object has been and turns it into a strip. LateUpdate drops old points and
 * adds new ones on its own clock, summed from frame deltas; TrailPositions then feeds both the
 * bounds and the geometry.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void TrailRenderer::Clear() {
    ++clears;
    points.clear();
}

void TrailRenderer::LateUpdate() {
    now += Time::DeltaTime();
    const bool had = !points.empty();
    // Points are in time order, so expired ones sit at the front: with `time` 5 and `now` 7.5, a
    // point of 2 goes and one of 3 stays.
    while (!points.empty() && now - points.front().time > time) {
        points.pop_front();
    }
    // Points are kept only when the object moves, so a still object's trail runs out.
    if (autodestruct && had && points.empty()) {
        Object::Destroy(&GetGameObject());
        return;
    }
    const Vector3 head = GetTransform().Position();
    const bool moved = points.empty() || Vector3::Distance(points.back().position, head) >= minVertexDistance;
    if (emitting && moved) {
        points.push_back({head, now});
    }
}

std::vector<Vector3> TrailRenderer::TrailPositions() const {
    std::vector<Vector3> out;
    out.reserve(points.size() + 1);
    const Vector3 head = GetTransform().Position();
    // An equal position is skipped, since it would add a segment of no length.
    if (emitting && (points.empty() || points.back().position != head)) {
        out.push_back(head);
    }
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        out.push_back(it->position);
    }
    return out;
}

Bounds TrailRenderer::WorldBounds() const {
    return BoundsOf(TrailPositions());
}

const RenderGeometry* TrailRenderer::BuildGeometry(const Camera& camera) {
    BuildStrip(TrailPositions(), false, camera);
    return &geometry;
}

} // namespace Engine
