#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

#include <array>

namespace Engine {

class Texture2D;

// A rectangle of a texture, in pixels from the bottom-left corner, with its nine-slice border.
class Sprite final : public Asset {
public:
    std::string_view TypeName() const override { return "Sprite"; }

    // u min, v min, u max, v max of the rectangle in the texture; the whole texture without one.
    std::array<float, 4> OuterUV() const;

    Ref<Texture2D> texture;
    std::array<float, 4> rect{}; // x, y, width, height
    std::array<float, 2> pivot{0.5f, 0.5f};
    std::array<float, 4> border{}; // left, bottom, right, top in pixels
    float pixelsPerUnit = 100;
};

} // namespace Engine
