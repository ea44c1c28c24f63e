/*
 * Builds the mesh of a UI image from its active sprite, draw type and fill settings, and derives
 * its texture and preferred size. The setters store state and mark the image dirty; OnPopulateMesh
 * reads that state and emits a bordered grid, a plain quad, a quad cut along one axis or a radial
 * fan. An override sprite replaces the normal one in all of these.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Engine {

void Image::SetSprite(Sprite* value) {
    if (sprite.Get() != value) {
        sprite = value;
        // The texture and preferred size depend on the sprite too, so marking the vertices alone
        // would not be enough.
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(Sprite* value) {
    if (overrideSprite.Get() != value) {
        overrideSprite = value;
        SetAllDirty();
    }
}

Sprite* Image::ActiveSprite() const {
    return overrideSprite ? overrideSprite.Get() : sprite.Get();
}

void Image::SetType(Type value) {
    type = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
    fillMethod = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
    float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != fillAmount) {
        fillAmount = clamped;
        SetVerticesDirty();
    }
}

Texture2D& Image::MainTexture() const {
    Sprite* s = ActiveSprite();
    return s != nullptr && s->texture ? *s->texture : WhiteTexture();
}

// Sprite pixels per canvas unit: a sprite at 200 on a canvas at 100 gives 2, so a rect 64 pixels
// wide prefers 32 units.
float Image::PixelsPerUnit() const {
    Sprite* s = ActiveSprite();
    Canvas* canvas = GetCanvas();
    float reference = canvas != nullptr ? canvas->referencePixelsPerUnit : 100;
    return s != nullptr ? s->pixelsPerUnit / reference : 1;
}

float Image::PreferredWidth() const {
    Sprite* s = ActiveSprite();
    return s != nullptr ? s->rect[2] / PixelsPerUnit() : 0;
}

float Image::PreferredHeight() const {
    Sprite* s = ActiveSprite();
    return s != nullptr ? s->rect[3] / PixelsPerUnit() : 0;
}

// Needs an active sprite, which the caller checks. Four grid lines on each axis bound up to nine
// quads.
void Image::PopulateSliced(VertexHelper& vh, Rect r) const {
    Sprite* s = ActiveSprite();
    auto outer = s->OuterUV();
    float ppu = PixelsPerUnit();
    // Border widths in rectangle units, shrunk together when the rectangle is smaller than the borders.
    float left = s->border[0] / ppu, bottom = s->border[1] / ppu, right = s->border[2] / ppu,
          top = s->border[3] / ppu;
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, which leaves no room for the
    // middle column.
    float sx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1;
    float sy = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1;
    float xs[4] = {r.x, r.x + left * sx, r.XMax() - right * sx, r.XMax()};
    float ys[4] = {r.y, r.y + bottom * sy, r.YMax() - top * sy, r.YMax()};
    float texW = s->texture ? static_cast<float>(s->texture->Width()) : s->rect[2];
    float texH = s->texture ? static_cast<float>(s->texture->Height()) : s->rect[3];
    // Texture coordinates use the unshrunk border, so a squeezed corner still shows its whole
    // artwork.
    float us[4] = {outer[0], outer[0] + s->border[0] / texW, outer[2] - s->border[2] / texW, outer[2]};
    float vs[4] = {outer[1], outer[1] + s->border[1] / texH, outer[3] - s->border[3] / texH, outer[3]};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Skips empty cells, such as those of a zero border.
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y]) {
                vh.AddQuad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                           {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, Colour());
            }
        }
    }
}

void Image::PopulateRadial(VertexHelper& vh, Rect r, Rect uv) const {
    // The sweep's centre and starting direction for each origin; angles are counter-clockwise from +x.
    constexpr float kPi = std::numbers::pi_v<float>;
    Vector2 center = r.Center();
    float start = 0, sweep = 0;
    switch (fillMethod) {
    case FillMethod::Radial90: {
        const Vector2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
        // The mask wraps the origin into 0 to 3, keeping the index inside the table.
        center = corners[fillOrigin & 3];
        start = static_cast<float>(fillOrigin & 3) * -kPi / 2; // along the corner's counter-clockwise edge
        sweep = kPi / 2;
        break;
    }
    case FillMethod::Radial180: {
        const Vector2 edges[4] = {
            {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.YMax()}, {r.XMax(), r.Center().y}};
        center = edges[fillOrigin & 3];
        start = static_cast<float>(fillOrigin & 3) * -kPi / 2;
        sweep = kPi;
        break;
    }
    default: {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi}; // bottom, right, top, left
        start = starts[fillOrigin & 3];
        sweep = 2 * kPi;
        break;
    }
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    if (fillMethod == FillMethod::Radial90 || fillMethod == FillMethod::Radial180) {
        // These sweep across the inside of the rectangle; clockwise runs from the far side.
        if (fillClockwise) {
            // For origin 0 of Radial90 the start moves from 0 to pi/2, and a half fill then runs
            // down to pi/4.
            start += sweep;
        }
    }
    float amount = sweep * fillAmount;
    // Finds the nearest side along the ray. Components near zero are ignored, because a rounding
    // residue in cos or sin would give distance 0 from a centre lying on a side.
    auto rayToEdge = [&](float angle) {
        Vector2 d{std::cos(angle), std::sin(angle)};
        float t = std::numeric_limits<float>::max();
        if (d.x > 1e-6f) {
            t = std::min(t, (r.XMax() - center.x) / d.x);
        } else if (d.x < -1e-6f) {
            t = std::min(t, (r.x - center.x) / d.x);
        }
        if (d.y > 1e-6f) {
            t = std::min(t, (r.YMax() - center.y) / d.y);
        } else if (d.y < -1e-6f) {
            t = std::min(t, (r.y - center.y) / d.y);
        }
        return center + d * t;
    };
    // The outline: where the sweep starts, the corners it passes, where it ends.
    std::vector<std::pair<float, Vector2>> outline{{0.0f, rayToEdge(start)}};
    for (Vector2 corner : {r.Min(), Vector2{r.x, r.YMax()}, r.Max(), Vector2{r.XMax(), r.y}}) {
        Vector2 d = corner - center;
        // A corner that coincides with the centre has no direction.
        if (d.SqrMagnitude() < 1e-8f) {
            continue;
        }
        // The angle from the start, measured in the fill direction. The difference stays within
        // 2.5 pi either way, so adding 4 pi keeps the argument of fmod positive.
        float along = std::fmod((std::atan2(d.y, d.x) - start) * dir + 4 * kPi, 2 * kPi);
        if (along > 1e-5f && along < amount) {
            outline.emplace_back(along, corner);
        }
    }
    outline.emplace_back(amount, rayToEdge(start + dir * amount));
    // Corners were visited in a fixed order, and the fan needs them in sweep order.
    std::ranges::sort(outline, {}, &std::pair<float, Vector2>::first);
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    int first = vh.CurrentVertCount();
    vh.AddVert(center.ToVector3(), Colour(), uvAt(center));
    for (const auto& [along, p] : outline) {
        vh.AddVert(p.ToVector3(), Colour(), uvAt(p));
    }
    // Joins neighbouring outline points to the centre: four points give three triangles.
    for (int i = 1; i + 1 < static_cast<int>(outline.size()) + 1; ++i) {
        vh.AddTriangle(first, first + i, first + i + 1);
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetRectTransform().GetRect();
    Sprite* s = ActiveSprite();
    auto outer = s != nullptr ? s->OuterUV() : std::array<float, 4>{0, 0, 1, 1};
    Rect uv{outer[0], outer[1], outer[2] - outer[0], outer[3] - outer[1]};
    // A sliced image without a sprite falls through to the plain quad.
    if (type == Type::Sliced && s != nullptr) {
        PopulateSliced(vh, r);
        return;
    }
    if (type != Type::Filled) {
        vh.AddQuad(r, uv, Colour());
        return;
    }
    if (fillAmount <= 0) {
        return;
    }
    if (fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical) {
        PopulateRadial(vh, r, uv);
        return;
    }
    int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    // Any origin other than 1 fills from the left or the bottom.
    bool fromEnd = fillOrigin == 1;
    if (axis == 0) {
        // Rectangle and texture coordinates are cut by the same fraction, so the picture is
        // cropped, not squeezed. A width of 200 at 0.25 from the end keeps the last 50 units and
        // the last quarter of the texture range.
        float w = r.width * fillAmount, u = uv.width * fillAmount;
        r = {fromEnd ? r.XMax() - w : r.x, r.y, w, r.height};
        uv = {fromEnd ? uv.XMax() - u : uv.x, uv.y, u, uv.height};
    } else {
        float h = r.height * fillAmount, v = uv.height * fillAmount;
        r = {r.x, fromEnd ? r.YMax() - h : r.y, r.width, h};
        uv = {uv.x, fromEnd ? uv.YMax() - v : uv.y, uv.width, v};
    }
    vh.AddQuad(r, uv, Colour());
}

} // namespace Engine
