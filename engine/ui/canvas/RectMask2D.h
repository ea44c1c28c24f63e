#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/canvas/ICanvasRaycastFilter.h"

namespace Engine {

// Clips the graphics below it to its rectangle; pointers outside the rectangle reach nothing below it.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    std::string_view TypeName() const override { return "RectMask2D"; }

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

} // namespace Engine
