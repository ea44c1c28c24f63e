#pragma once

#include "engine/core/math/Vector2.h"

namespace Engine {

class Camera;

// Implemented by components that decide whether a pointer at a screen point may hit graphics at or below
// their object.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

} // namespace Engine
