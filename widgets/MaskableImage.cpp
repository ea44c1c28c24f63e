/*
 * Builds the mesh itself for a simple sprite and for a sliced one without borders, and leaves the
 * other cases to the base class. Its own path starts from the layout rectangle, fits it to the
 * sprite's aspect if asked, cuts off the padding and writes one quad. Each corner then carries
 * both its atlas coordinates and a second pair worked out from its position.
 */
#include "widgets/MaskableImage.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/VertexHelper.h"

#include <cmath>

void MaskableImage::OnPopulateMesh(Engine::VertexHelper& vh) {
    const Engine::Sprite* sprite = ActiveSprite();
    if (sprite == nullptr) {
        Image::OnPopulateMesh(vh);
        return;
    }
    // With four zero borders a sliced sprite has no fixed edges to keep, so one stretched quad is
    // enough.
    const bool borderless = sprite->border == std::array<float, 4>{};
    if (GetType() == Type::Simple) {
        GenerateSimpleSpriteWithUV1(vh, preserveAspect);
    } else if (GetType() == Type::Sliced && borderless) {
        GenerateSimpleSpriteWithUV1(vh, false);
    } else {
        Image::OnPopulateMesh(vh);
    }
}

void MaskableImage::GenerateSimpleSpriteWithUV1(Engine::VertexHelper& vh, bool keepAspect) const {
    const Engine::RectTransform& rt = GetRectTransform();
    const Engine::Rect r = rt.GetRect();
    const Engine::Sprite& sprite = *ActiveSprite();
    float x0 = r.x, y0 = r.y, x1 = r.XMax(), y1 = r.YMax();
    if (keepAspect && sprite.rect[2] > 0 && sprite.rect[3] > 0 && r.width > 0 && r.height > 0) {
        // Fitted to the sprite's aspect ratio around the pivot.
        const float aspect = sprite.rect[2] / sprite.rect[3];
        const Engine::Vector2 pivot = rt.Pivot();
        // For a 200 by 100 rectangle and a square sprite, 2 > 1 gives w = 100, and a pivot of 0.5
        // moves the left edge in by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            x0 = r.x + (r.width - w) * pivot.x;
            x1 = x0 + w;
        } else {
            const float h = r.width / aspect;
            y0 = r.y + (r.height - h) * pivot.y;
            y1 = y0 + h;
        }
    }
    // Inset by the sprite's padding, as fractions of its rectangle.
    const float spriteW = std::round(sprite.rect[2]), spriteH = std::round(sprite.rect[3]);
    if (spriteW > 0 && spriteH > 0) {
        const auto& pad = sprite.padding;
        const float w = x1 - x0, h = y1 - y0;
        // Kept in locals because x1 and y1 below still need the unpadded x0 and y0. A quad 100
        // wide, a sprite 50 wide and a left padding of 5 give an inset of 10.
        const float left = x0 + w * pad[0] / spriteW, bottom = y0 + h * pad[1] / spriteH;
        x1 = x0 + w * (spriteW - pad[2]) / spriteW;
        y1 = y0 + h * (spriteH - pad[3]) / spriteH;
        x0 = left;
        y0 = bottom;
    }
    const std::array<float, 4> o = sprite.OuterUV();
    const bool degenerate = o[2] == o[0] || o[3] == o[1];
    const Engine::Vector2 pivot = rt.Pivot();
    const auto second = [&](float x, float y) -> Engine::Vector2 {
        // Returns a zero pair where there is no usable size to divide by.
        if (degenerate || r.width == 0 || r.height == 0) {
            return {};
        }
        return {(x - r.width * pivot.x) / r.width, (y - r.height * pivot.y) / r.height};
    };
    const Engine::Color c = Colour();
    vh.Clear();
    vh.AddVert({x0, y0, 0}, c, {o[0], o[1]}, second(x0, y0));
    vh.AddVert({x0, y1, 0}, c, {o[0], o[3]}, second(x0, y1));
    vh.AddVert({x1, y1, 0}, c, {o[2], o[3]}, second(x1, y1));
    vh.AddVert({x1, y0, 0}, c, {o[2], o[1]}, second(x1, y0));
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void MaskableImage::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("MaskableImage") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<MaskableImage>("MaskableImage");
    // Image has to be registered first. Otherwise nothing is copied, and a later call returns
    // early above without filling the list.
    if (const R::Type* image = R::Find("Image")) {
        type.fields = image->fields;
    }
}
