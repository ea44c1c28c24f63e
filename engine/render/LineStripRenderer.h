#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/MinMaxGradient.h"
#include "engine/render/RenderGeometry.h"
#include "engine/render/Renderer.h"

#include <span>

namespace Engine {

// What line and trail renderers share: a camera-facing strip through points, its width and colour over
// its length (0 at the first point, 1 at the last): from the start to the end width and colour, or along
// `widthCurve` and `colorGradient` when those hold a curve or gradient; the widths times `widthMultiplier`.
class LineStripRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    MinMaxCurve widthCurve;
    MinMaxGradient colorGradient;

    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    const RenderGeometry* DrawnGeometry() const override { return &geometry; }

protected:
    LineStripRenderer() = default;
    // The strip through `points` (world space), closed back to the first with `loop`.
    void BuildStrip(std::span<const Vector3> points, bool loop, const Camera& camera);
    // Bounds round world points, half the widest width out.
    Bounds BoundsOf(std::span<const Vector3> points) const;

    RenderGeometry geometry;
};

} // namespace Engine
