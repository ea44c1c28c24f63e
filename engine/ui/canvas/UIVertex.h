#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

// One vertex of a UI mesh.
struct UIVertex {
    Vector3 position;
    Color color = Color::White();
    Vector2 uv0;
    Vector2 uv1;
};

} // namespace Engine
