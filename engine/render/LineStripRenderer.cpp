/*
 * Builds a ribbon of two vertices per point, widened across the view direction so that it faces
 * the camera. BuildStrip measures the length along the points, then asks WidthAt and ColorAt for
 * each point's share of it; BoundsOf uses the same widths to pad the box.
 */
#include "engine/render/LineStripRenderer.h"

#include "engine/render/Camera.h"

#include <algorithm>

namespace Engine {

// Only curve modes use the curve; two constants fall back to the start and end widths. The random
// value is fixed at 0, so a pair of curves gives its lower one.
float LineStripRenderer::WidthAt(float t) const {
    const float w =
        widthCurve.mode == MinMaxCurve::Mode::Curve || widthCurve.mode == MinMaxCurve::Mode::TwoCurves
            ? widthCurve.Evaluate(t, 0, 1)
            : startWidth + (endWidth - startWidth) * t;
    return w * widthMultiplier;
}

Color LineStripRenderer::ColorAt(float t) const {
    return colorGradient.mode == MinMaxGradient::Mode::Gradient ||
                   colorGradient.mode == MinMaxGradient::Mode::TwoGradients
               ? colorGradient.Evaluate(t, 0)
               : MinMaxGradient::Lerp(startColor, endColor, t);
}

void LineStripRenderer::BuildStrip(std::span<const Vector3> input, bool loop, const Camera& camera) {
    geometry.Clear();
    std::vector<Vector3> points(input.begin(), input.end());
    if (loop && points.size() > 2) {
        points.push_back(points.front());
    }
    if (points.size() < 2) {
        return;
    }
    float total = 0;
    std::vector<float> along(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i) {
        total += Vector3::Distance(points[i - 1], points[i]);
        along[i] = total;
    }
    const Matrix4x4 view = camera.CameraToWorldMatrix();
    const Vector3 eye = view.GetColumn3(3);
    // The camera looks down its negative z axis, hence the sign.
    const Vector3 forward = view.GetColumn3(2).Normalized() * -1.0f;
    Vector3 lastSide = view.GetColumn3(1).Normalized();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const bool closed = loop && n > 3;
        // A closed strip repeats its first point at the end, so the neighbour before the start is
        // points[n - 2] and the one after the end is points[1]; using the duplicate would give a
        // zero step and a bad joint.
        const Vector3 prev = i > 0 ? points[i - 1] : (closed ? points[n - 2] : points[i]);
        const Vector3 next = i + 1 < n ? points[i + 1] : (closed ? points[1] : points[i]);
        const Vector3 tangent = (next - prev).Normalized();
        const Vector3 toPoint = camera.orthographic ? forward : (points[i] - eye).Normalized();
        Vector3 side = Vector3::Cross(tangent, toPoint).Normalized();
        // The cross product vanishes when the line runs along the view or its neighbours coincide;
        // keeping the previous side stops the ribbon from collapsing there.
        if (side == Vector3::Zero()) {
            side = lastSide;
        }
        lastSide = side;
        // When all points coincide there is no length to divide by, so the index spreads t evenly.
        const float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 half = side * (WidthAt(t) * 0.5f);
        const auto color = RenderGeometry::Pack(ColorAt(t));
        geometry.vertices.push_back({points[i] - half, color, {t, 0}});
        geometry.vertices.push_back({points[i] + half, color, {t, 1}});
        if (i > 0) {
            // Each segment joins the previous pair to this one: for i = 1, b is 0 and the
            // triangles are 0, 2, 3 and 0, 3, 1.
            const auto b = static_cast<std::uint32_t>(2 * (i - 1));
            geometry.indices.insert(geometry.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
        }
    }
}

Bounds LineStripRenderer::BoundsOf(std::span<const Vector3> points) const {
    if (points.empty()) {
        return Renderer::WorldBounds();
    }
    Bounds out{points.front(), Vector3::Zero()};
    for (const Vector3& p : points) {
        out.Encapsulate(p);
    }
    const float reach = std::max({std::abs(WidthAt(0)), std::abs(WidthAt(0.5f)), std::abs(WidthAt(1))});
    out.size += Vector3{reach, reach, reach};
    return out;
}

} // namespace Engine
