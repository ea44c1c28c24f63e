#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"

#include <array>

namespace Engine {

// A rectangle of a texture in pixels from its bottom-left corner, with a pivot and the nine-slice border
// (left, bottom, right, top) in pixels.
class UISprite final : public Object {
public:
    UISprite(Ref<Texture2D> tex, Rect r, Vector2 p = {0.5f, 0.5f})
        : texture(std::move(tex)), rect(r), pivot(p) {}

    Ref<Texture2D> texture;
    Rect rect;
    Vector2 pivot;
    std::array<float, 4> border{};
    float pixelsPerUnit = 100;

    // u min, v min, u max, v max of the rectangle in the texture.
    std::array<float, 4> OuterUV() const;
};

} // namespace Engine
