/*
 * Converts a sprite's pixel rectangle to texture coordinates: pixels 64 to 128 of 256 become 0.25
 * to 0.5.
 */
#include "engine/ui/UISprite.h"

namespace Engine {

std::array<float, 4> UISprite::OuterUV() const {
    const Texture2D* tex = texture.Get();
    // Zero sizes would divide by zero below.
    if (tex == nullptr || tex->Width() == 0 || tex->Height() == 0) {
        return {0, 0, 1, 1};
    }
    auto w = static_cast<float>(tex->Width());
    auto h = static_cast<float>(tex->Height());
    return {rect.x / w, rect.y / h, rect.XMax() / w, rect.YMax() / h};
}

} // namespace Engine
