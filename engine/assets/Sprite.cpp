/*
 * Creates sprites over a texture and turns their pixel rectangles into texture coordinates.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/Texture2D.h"

namespace Engine {

std::array<float, 4> Sprite::OuterUV() const {
    const Texture2D* tex = texture.Get();
    // Also keeps the divisions below from dividing by zero.
    if (tex == nullptr || tex->Width() == 0 || tex->Height() == 0) {
        return {0, 0, 1, 1};
    }
    const auto w = static_cast<float>(tex->Width());
    const auto h = static_cast<float>(tex->Height());
    // For a 256x128 texture, x 64, y 32, width 64 and height 32 give 0.25, 0.25, 0.5, 0.5.
    return {rect[0] / w, rect[1] / h, (rect[0] + rect[2]) / w, (rect[1] + rect[3]) / h};
}

std::shared_ptr<Sprite> Sprite::Create(Texture2D& texture, std::array<float, 4> rect,
                                       std::array<float, 2> pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->SetName(texture.Name());
    sprite->texture = &texture;
    sprite->rect = rect;
    sprite->pivot = pivot;
    return sprite;
}

} // namespace Engine
