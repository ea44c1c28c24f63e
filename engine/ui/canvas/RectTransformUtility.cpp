/*
 * Turns screen points into rays, meets them with the plane a UI rectangle lies in, and carries the
 * meeting point into the rectangle's local space for hit tests. An empty optional travels down
 * that chain when the ray misses the plane, so the hit tests then answer false. The ray overload
 * works from a ray and a parent frame prepared beforehand, which lets one caller test many
 * siblings without working them out again. The bounds calculation goes from world corners into a
 * root's local space and uses no camera.
 */
#include "engine/ui/canvas/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/RectTransform.h"

#include <cmath>

namespace Engine {

namespace {

// Overlay rays start this far behind the screen plane.
constexpr float kOverlayRayStart = 100;

// Where the ray meets the plane through `position` facing along `rotation`'s back, if it does.
std::optional<Vector3> PointOnPlane(const Ray& ray, Vector3 position, Quaternion rotation) {
    Vector3 normal = rotation * Vector3{0, 0, -1};
    float facing = Vector3::Dot(ray.direction, normal);
    // Near zero the ray runs parallel to the plane, and the division below would give a huge or
    // infinite distance.
    if (std::abs(facing) < 1e-6f) {
        return std::nullopt;
    }
    // For an overlay ray from z -100 along +z and an unrotated rectangle at z 0, `facing` is -1
    // and the dot product is -100, so the distance is 100.
    float distance = Vector3::Dot(position - ray.origin, normal) / facing;
    // A negative distance puts the plane behind the ray's start, which counts as a miss.
    if (distance < 0) {
        return std::nullopt;
    }
    return ray.GetPoint(distance);
}

} // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screen) {
    if (camera != nullptr) {
        return camera->ScreenPointToRay(screen.ToVector3());
    }
    return {screen.ToVector3(-kOverlayRayStart), Vector3::Forward()};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (camera != nullptr) {
        return Vector2(camera->WorldToScreenPoint(world));
    }
    return Vector2(world);
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* camera) {
    const Transform& t = rect.GetTransform();
    return PointOnPlane(ScreenPointToRay(camera, screen), t.Position(), t.Rotation());
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
    if (!world) {
        return std::nullopt;
    }
    return Vector2(rect.GetTransform().InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    return local && rect.GetRect().Contains(*local);
}

RectTransformUtility::ParentFrame RectTransformUtility::FrameOf(const Transform* parent) {
    const RectTransform* parentRect =
        parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // A missing parent, or one without a RectTransform, gives a zero size.
    return {parent, parentRect != nullptr ? parentRect->GetRect().Size() : Vector2::Zero()};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Ray& ray,
                                                        const ParentFrame& frame) {
    const Transform& t = rect.GetTransform();
    auto world = PointOnPlane(ray, t.Position(), t.Rotation());
    // The rectangle is worked out from the size in `frame`, so `frame` must come from this
    // rectangle's own parent.
    return world && rect.RectWithin(frame.rectSize).Contains(Vector2(t.InverseTransformPoint(*world)));
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const RectTransform& root,
                                                                  const RectTransform& child) {
    Matrix4x4 toRoot = root.GetTransform().WorldToLocalMatrix();
    std::optional<Bounds> bounds;
    for (RectTransform* rt : child.GetGameObject().GetComponentsInChildren<RectTransform>(false)) {
        for (Vector3 corner : rt->GetWorldCorners()) {
            Vector3 p = toRoot.MultiplyPoint3x4(corner);
            // The first corner seeds the box with zero size, so no point that isn't a corner can
            // widen it.
            if (!bounds) {
                bounds = Bounds{p, Vector3::Zero()};
            } else {
                bounds->Encapsulate(p);
            }
        }
    }
    return bounds.value_or(Bounds{});
}

} // namespace Engine
