/*
 * Evaluates and edits a chain of cubic Bezier curves and places a target along it. Position
 * queries map a parameter 0..1 to one curve and a local parameter through Segment, while rotations
 * are blended between neighbouring control points. For c curves the editing functions work with 3c
 * + 1 points and rotations and c + 1 modes, one per knot. Edits to points and modes end in
 * EnforceMode, which realigns the handle on the other side of the knot.
 */
#include "camera/CamTrackSpline.h"

#include "camera/Bezier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BrixFramework {

// Needs at least four points, which the callers check first. With 7 points there are 2 curves, so
// t = 0.75 scales to 1.5 and yields first point 3 and parameter 0.5.
std::pair<size_t, float> CamTrackSpline::Segment(float t) const {
    // The end needs its own case: scaling t = 1 would select a curve past the last one and read
    // beyond the points.
    if (t >= 1) {
        return {points.size() - 4, 1.0f};
    }
    const float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
    const float k = std::floor(s);
    return {static_cast<size_t>(k) * 3, s - k};
}

Engine::Vector3 CamTrackSpline::GetLocalPoint(float t) const {
    if (points.size() < 4) {
        return Engine::Vector3::Zero();
    }
    const auto [i, u] = Segment(t);
    return Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], u);
}

Engine::Vector3 CamTrackSpline::GetLocalVelocity(float t) const {
    if (points.size() < 4) {
        return Engine::Vector3::Zero();
    }
    const auto [i, u] = Segment(t);
    return Bezier::GetFirstDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], u);
}

namespace {

// A zero vector stays zero instead of being divided by its length, so directions are zero where
// the curve's velocity vanishes.
Engine::Vector3 Normalised(Engine::Vector3 v) {
    const float m = v.Magnitude();
    return m > 0 ? v * (1 / m) : Engine::Vector3::Zero();
}

} // namespace

Engine::Vector3 CamTrackSpline::GetLocalDirection(float t) const {
    return Normalised(GetLocalVelocity(t));
}

Engine::Vector3 CamTrackSpline::GetDirection(float t) const {
    return Normalised(GetVelocity(t));
}

Engine::Quaternion CamTrackSpline::GetLocalLookRotation(float t) const {
    if (rotations.size() < 4 || CurveCount() < 1) {
        return Engine::Quaternion::Identity();
    }
    // The small reduction keeps the end of a single curve inside the last interval: t = 1 gives
    // just under 3, so rotations 2 and 3 are blended with a factor of almost 1.
    const float s = std::clamp(t, 0.0f, 1.0f) * (3.0f * static_cast<float>(CurveCount()) - 0.000001f);
    const float a = std::floor(s);
    // Keeps i + 1 a valid index when there are fewer rotations than points.
    const size_t i = std::min(static_cast<size_t>(a), rotations.size() - 2);
    return Engine::Quaternion::Slerp(rotations[i], rotations[i + 1], s - a);
}

float CamTrackSpline::GetLocalNearestPoint(float& tResult, Engine::Vector3 pos, float step) const {
    // A zero or negative step would never pass 1, so the loop would not end.
    const float delta = std::max(0.000001f, step);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0;; ++k) {
        // Multiplying instead of adding up steps avoids accumulated rounding. A step of 0.3
        // samples 0, 0.3, 0.6 and 0.9; the end is sampled only when a step lands on it.
        const float s = static_cast<float>(k) * delta;
        if (s > 1) {
            break;
        }
        const float d = Engine::Vector3::Distance(GetLocalPoint(s), pos);
        // The strict comparison keeps the smallest parameter when several samples are equally
        // near.
        if (d < best) {
            tResult = s;
            best = d;
        }
    }
    return best;
}

void CamTrackSpline::AlignTargetOnCurve() {
    if (Engine::Transform* target = Target.Get()) {
        target->SetLocalPosition(GetLocalPoint(TargetPosInCurve));
        target->SetLocalRotation(GetLocalLookRotation(TargetPosInCurve));
    }
}

void CamTrackSpline::SetTargetOnCurve(float initT) {
    TargetPosInCurve = std::clamp(initT, 0.0f, 1.0f);
    AlignTargetOnCurve();
}

void CamTrackSpline::MoveTargetOnCurve(float dt) {
    // dt is a change of the curve parameter, and the target stops at the ends instead of wrapping:
    // 0.9 moved by 0.2 gives 1.
    TargetPosInCurve = std::clamp(TargetPosInCurve + dt, 0.0f, 1.0f);
    AlignTargetOnCurve();
}

void CamTrackSpline::SetControlPoint(int i, Engine::Vector3 point) {
    const size_t n = static_cast<size_t>(i);
    if (i % 3 == 0) {
        // Must be computed before the knot is overwritten below. An index out of range throws here
        // or at the later at() call.
        const Engine::Vector3 offset = point - points.at(n);
        if (i > 0) {
            points[n - 1] = points[n - 1] + offset;
        }
        if (n + 1 < points.size()) {
            points[n + 1] = points[n + 1] + offset;
        }
    }
    points.at(n) = point;
    EnforceMode(i);
}

void CamTrackSpline::SetControlPointMode(int i, BezierControlPointMode mode) {
    // A knot shares its mode with the handles on both sides: indices 2, 3 and 4 all map to mode 1.
    modes.at(static_cast<size_t>((i + 1) / 3)) = mode;
    EnforceMode(i);
}

void CamTrackSpline::EnforceMode(int index) {
    // The first and last knots have a handle on one side only, so there is nothing to realign and
    // they are skipped.
    const int m = (index + 1) / 3;
    // Stored data may hold more modes than its points have knots for.
    if (m == 0 || m >= static_cast<int>(modes.size()) - 1 || 3 * m + 1 >= static_cast<int>(points.size()) ||
        modes[static_cast<size_t>(m)] == BezierControlPointMode::Free) {
        return;
    }
    const int middle = 3 * m;
    // The handle on the edited side stays and the opposite one moves. Editing point 4 keeps 4 and
    // adjusts 2; editing point 2 or knot 3 keeps 2 and adjusts 4.
    const int fixed = index <= middle ? middle - 1 : middle + 1;
    const int enforced = index <= middle ? middle + 1 : middle - 1;
    const Engine::Vector3 centre = points[static_cast<size_t>(middle)];
    Engine::Vector3 tangent = centre - points[static_cast<size_t>(fixed)];
    // Aligned takes only the direction from the fixed handle and keeps the other handle's own
    // distance. The remaining mode mirrors the length too: a knot at z = 40 with its fixed handle
    // at 30 puts the other at 50.
    if (modes[static_cast<size_t>(m)] == BezierControlPointMode::Aligned) {
        tangent =
            Normalised(tangent) * Engine::Vector3::Distance(centre, points[static_cast<size_t>(enforced)]);
    }
    points[static_cast<size_t>(enforced)] = centre + tangent;
}

void CamTrackSpline::AddCurve() {
    if (points.empty()) {
        Reset();
    }
    // The old end point becomes the first knot of the new curve, so three points are enough to
    // extend the chain. An empty spline is reset first and ends up with two curves.
    const Engine::Vector3 last = points.back();
    for (float dz : {10.0f, 20.0f, 30.0f}) {
        points.push_back(last + Engine::Vector3{0, 0, dz});
        rotations.push_back(rotations.empty() ? Engine::Quaternion::Identity() : rotations.back());
    }
    modes.push_back(modes.empty() ? BezierControlPointMode::Free : modes.back());
    // This index is the knot joining the old and new curves; its incoming handle is kept and the
    // first new handle is fitted to it.
    EnforceMode(static_cast<int>(points.size()) - 4);
}

void CamTrackSpline::RemoveCurve() {
    if (points.size() < 7) {
        return;
    }
    points.resize(points.size() - 3);
    // Only ever shortens the list, so a spline stored with fewer rotations than points gains none.
    rotations.resize(std::min(rotations.size(), points.size()));
    modes.pop_back();
    EnforceMode(static_cast<int>(points.size()) - 1);
}

void CamTrackSpline::Reset() {
    // One straight curve along z, with a rotation for each of its four points and a mode for each
    // of its two knots.
    points = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}};
    rotations.assign(4, Engine::Quaternion::Identity());
    modes.assign(2, BezierControlPointMode::Free);
}

void CamTrackSpline::OnEnable() {
    // Either list being empty replaces the whole spline, including points that were stored without
    // modes.
    if (points.empty() || modes.empty()) {
        Reset();
    }
}

} // namespace BrixFramework
