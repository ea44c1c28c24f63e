#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector2.h"

#include <optional>

namespace Engine {

class Camera;
class RectTransform;
class Transform;

// Conversions between screen points and UI rectangles. A null camera stands for a screen-overlay canvas,
// whose world units are screen pixels.
class RectTransformUtility {
public:
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screen);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // Where the screen point's ray meets the rectangle's plane, if it does.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* camera);
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    // What the test above reads of a rectangle's parent (null for a root), taken once for its siblings.
    struct ParentFrame {
        const Transform* parent;
        Vector2 rectSize;
    };
    static ParentFrame FrameOf(const Transform* parent);
    // The same test along the screen point's ray (ScreenPointToRay) for a rectangle whose parent `frame`
    // describes, with the same outcome.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Ray& ray,
                                             const ParentFrame& frame);
    // Box around `child` and every rectangle below it, in `root`'s local space.
    static Bounds CalculateRelativeRectTransformBounds(const RectTransform& root, const RectTransform& child);
};

} // namespace Engine
