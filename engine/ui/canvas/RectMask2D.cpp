/*
 * Filters pointer hits by testing the point against the object's rectangle, letting the point
 * through while the component is disabled or its object inactive.
 */
#include "engine/ui/canvas/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

namespace Engine {

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    return !IsActiveAndEnabled() || RectTransformUtility::RectangleContainsScreenPoint(
                                        RectTransform::Of(GetGameObject()), screenPoint, eventCamera);
}

} // namespace Engine
