/*
 * Evaluates a smooth path through child objects. Refresh gathers the points and their timing; the
 * evaluators then turn a position into a segment and a fraction, and blend the points around it.
 * They never refresh by themselves, so a caller that has changed the children must mark the spline
 * and refresh it first. Transforms are read at each evaluation, so moving a point needs no
 * rebuild.
 */
#include "kits/spline/Spline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

using Engine::Quaternion;
using Engine::Vector3;

void Spline::Refresh() {
    if (!dirty && initialized) {
        return;
    }
    points.clear();
    Engine::Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        if (auto* point = self.GetChild(i).GetGameObject().GetComponent<SplineControlPoint>()) {
            points.emplace_back(point);
        }
    }
    // The last point starts no segment, so its time stays out of the duration and becomes the
    // return time.
    const int segments = SegmentCount();
    duration = 0;
    for (int i = 0; i < segments; ++i) {
        duration += points[static_cast<size_t>(i)]->SegmentTime;
    }
    returnTime = points.empty() ? 0 : points.back()->SegmentTime;
    ends.clear();
    if (TimeControlled) {
        float sum = 0;
        for (int i = 0; i < segments; ++i) {
            sum += points[static_cast<size_t>(i)]->SegmentTime;
            // Times 1 and 3 give ends 0.25 and 1. With no total time each end is 1, which avoids
            // dividing by zero.
            ends.push_back(duration > 0 ? std::clamp(sum / duration, 0.0f, 1.0f) : 1.0f);
        }
    }
    dirty = false;
    initialized = true;
    ++revision;
}

std::pair<int, float> Spline::SegmentAt(float position) const {
    const int segments = SegmentCount();
    if (segments == 0) {
        return {0, 0};
    }
    const float p = std::clamp(position, 0.0f, 1.0f);
    if (TimeControlled && !ends.empty()) {
        float previous = 0;
        for (size_t i = 0; i < ends.size(); ++i) {
            if (ends[i] >= p) {
                // With ends 0.25 and 1, position 0.625 falls in segment 1 at 0.375 / 0.75, half
                // way along. A segment without length counts as finished.
                const float span = ends[i] - previous;
                return {static_cast<int>(i), span > 0 ? (p - previous) / span : 1.0f};
            }
            previous = ends[i];
        }
        return {static_cast<int>(ends.size()) - 1, 1.0f};
    }
    const float scaled = p * static_cast<float>(segments);
    // Position 1 would give an index one past the last segment; the cap makes it the last one at
    // fraction 1. With 3 segments, 0.5 scales to 1.5: segment 1, half way.
    const int segment = std::min(static_cast<int>(scaled), segments - 1);
    return {segment, scaled - static_cast<float>(segment)};
}

float Spline::ControlPointPosition(int index) const {
    if (TimeControlled && index > 0 && index <= static_cast<int>(ends.size())) {
        // A segment begins where the one before it ends; index 0 has none before it and gets 0
        // from the even split below.
        return ends[static_cast<size_t>(index - 1)];
    }
    const int segments = SegmentCount();
    return segments == 0 ? 0
                         : std::clamp(static_cast<float>(index) / static_cast<float>(segments), 0.0f, 1.0f);
}

Vector3 Spline::PointPosition(int index) const {
    const SplineControlPoint* point = points[static_cast<size_t>(index)].Get();
    // An empty reference gives the world origin instead of a null access.
    return point != nullptr ? point->GetTransform().Position() : Vector3::Zero();
}

Vector3 Spline::PointAt(float position) const {
    if (points.empty()) {
        return Vector3::Zero();
    }
    if (points.size() == 1) {
        return PointPosition(0);
    }
    const auto [i, t] = SegmentAt(position);
    const int last = static_cast<int>(points.size()) - 1;
    const Vector3 p1 = PointPosition(i);
    const Vector3 p2 = PointPosition(i + 1);
    // A missing neighbour is mirrored through the end point: p1 = 0 and p2 = 4 give p0 = -4. With
    // just two points both sides are mirrored, and the curve is a straight line at even speed.
    const Vector3 p0 = i > 0 ? PointPosition(i - 1) : p1 * 2.0f - p2;
    const Vector3 p3 = i + 2 <= last ? PointPosition(i + 2) : p2 * 2.0f - p1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The result is p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at their shared
    // point.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Quaternion Spline::RotationAt(float position) const {
    auto rotation = [this](int index) {
        const SplineControlPoint* point = points[static_cast<size_t>(index)].Get();
        return point != nullptr ? point->GetTransform().Rotation() : Quaternion::Identity();
    };
    if (points.empty()) {
        return Quaternion::Identity();
    }
    if (points.size() == 1) {
        return rotation(0);
    }
    const auto [i, t] = SegmentAt(position);
    // Only the two ends of the segment count here, unlike the position, which also uses the points
    // beyond them.
    return Quaternion::Slerp(rotation(i), rotation(i + 1), t);
}
