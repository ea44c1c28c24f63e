#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

#include <array>

namespace Engine {

class Texture2D;

// A rectangle of a texture, in pixels from the bottom-left corner.
class Sprite final : public Asset {
public:
    std::string_view TypeName() const override { return "Sprite"; }

    Ref<Texture2D> texture;
    std::array<float, 4> rect{}; // x, y, width, height
    std::array<float, 2> pivot{0.5f, 0.5f};
};

} // namespace Engine
