#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>

namespace Engine {

class Texture2D;

// A rectangle of a texture, in pixels from the bottom-left corner, with its nine-slice border.
class Sprite final : public Asset {
public:
    std::string_view TypeName() const override { return "Sprite"; }

    // u min, v min, u max, v max of the rectangle in the texture; the whole texture without one.
    std::array<float, 4> OuterUV() const;

    // A sprite over `rect` of `texture` (pixels), `pivot` as a fraction of the rectangle.
    static std::shared_ptr<Sprite> Create(Texture2D& texture, std::array<float, 4> rect,
                                          std::array<float, 2> pivot);

    Ref<Texture2D> texture;
    std::array<float, 4> rect{}; // x, y, width, height
    std::array<float, 2> pivot{0.5f, 0.5f};
    std::array<float, 4> border{}; // left, bottom, right, top in pixels
    // Transparent margins trimmed off the rectangle when it was packed (left, bottom, right, top in
    // pixels): a simple image draws the rectangle inset by them.
    std::array<float, 4> padding{};
    float pixelsPerUnit = 100;
};

} // namespace Engine
