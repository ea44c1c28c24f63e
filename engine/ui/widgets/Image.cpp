/*
 * Builds the mesh for a rectangle showing a sprite, or plain colour when there is none.
 * OnPopulateMesh picks the layout from the type: one quad, nine slices, repeated tiles, or a part
 * of the rectangle set by the fill amount. Each layout computes positions and texture coordinates
 * side by side, so that cutting a piece cuts its picture equally. Setters only mark what has
 * become stale; the override sprite, when set, takes the place of the normal one throughout.
 */
#include "engine/ui/widgets/Image.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Engine {

void Image::SetSprite(Sprite* value) {
    if (sprite.Get() != value) {
        sprite = value;
        // The sprite also decides the texture and the preferred size, so more than the vertices is
        // stale.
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

float Image::PixelsPerUnit() const {
    Sprite* s = ActiveSprite();
    Canvas* canvas = GetCanvas();
    float reference = canvas != nullptr ? canvas->referencePixelsPerUnit : 100;
    // Sprite pixels per canvas unit: 200 against a reference of 100 gives 2, so a sprite 64 pixels
    // wide prefers a width of 32.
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

void Image::SetFillCenter(bool value) {
    if (fillCenter != value) {
        fillCenter = value;
        SetVerticesDirty();
    }
}

// Borders in canvas units, ordered left, bottom, right, top. A pair too large for the rectangle
// shrinks in proportion: 30 and 30 across a width of 40 become 20 each.
std::array<float, 4> Image::AdjustedBorders(const Sprite& s, Rect r) const {
    float ppu = PixelsPerUnit();
    std::array<float, 4> b{s.border[0] / ppu, s.border[1] / ppu, s.border[2] / ppu, s.border[3] / ppu};
    for (int axis = 0; axis < 2; ++axis) {
        float size = axis == 0 ? r.width : r.height;
        float sum = b[axis] + b[axis + 2];
        if (sum > size && sum > 0) {
            b[axis] *= size / sum;
            b[axis + 2] *= size / sum;
        }
    }
    return b;
}

// Uses the sprite's full borders, not the adjusted ones, so a squeezed border still shows all of
// its picture, only smaller.
std::array<float, 4> Image::InnerUV(const Sprite& s) {
    auto outer = s.OuterUV();
    float texW = s.texture ? static_cast<float>(s.texture->Width()) : s.rect[2];
    float texH = s.texture ? static_cast<float>(s.texture->Height()) : s.rect[3];
    return {outer[0] + s.border[0] / texW, outer[1] + s.border[1] / texH, outer[2] - s.border[2] / texW,
            outer[3] - s.border[3] / texH};
}

void Image::PopulateSliced(VertexHelper& vh, Rect r) const {
    // The caller must have checked that there is an active sprite, as it is used here without a
    // test.
    Sprite* s = ActiveSprite();
    auto outer = s->OuterUV();
    auto inner = InnerUV(*s);
    auto b = AdjustedBorders(*s, r);
    // The four cuts on each axis pair by index with the texture cuts below, giving three columns
    // and three rows.
    float xs[4] = {r.x, r.x + b[0], r.XMax() - b[2], r.XMax()};
    float ys[4] = {r.y, r.y + b[1], r.YMax() - b[3], r.YMax()};
    float us[4] = {outer[0], inner[0], inner[2], outer[2]};
    float vs[4] = {outer[1], inner[1], inner[3], outer[3]};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !fillCenter) {
                continue;
            }
            // A zero border, or a middle squeezed out by its borders, leaves an empty cell that
            // needs no quad.
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y]) {
                vh.AddQuad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                           {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, Colour());
            }
        }
    }
}

void Image::PopulateTiled(VertexHelper& vh, Rect r) const {
    Sprite* s = ActiveSprite();
    auto outer = s->OuterUV();
    auto inner = InnerUV(*s);
    auto b = AdjustedBorders(*s, r);
    float ppu = PixelsPerUnit();
    // The inside area, repeated in tiles of the sprite's inner part; a last tile that runs over is cut,
    // its coordinates with it.
    const float xMin = r.x + b[0], xMax = r.XMax() - b[2], yMin = r.y + b[1], yMax = r.YMax() - b[3];
    float tileW = (s->rect[2] - s->border[0] - s->border[2]) / ppu;
    float tileH = (s->rect[3] - s->border[1] - s->border[3]) / ppu;
    // When the borders take up the whole sprite there is no inner part to repeat, so one tile
    // spans the area.
    if (tileW <= 0) {
        tileW = xMax - xMin;
    }
    if (tileH <= 0) {
        tileH = yMax - yMin;
    }
    // A width of 100 with tiles of 30 needs 4 columns, the last one cut to 10. Counts stay in
    // double until the limit below is applied, as tiny tiles could exceed an int.
    double columns = xMax > xMin && tileW > 0 ? std::ceil((xMax - xMin) / tileW) : 0;
    double rows = yMax > yMin && tileH > 0 ? std::ceil((yMax - yMin) / tileH) : 0;
    // A mesh holds at most 65000 vertices: beyond that the tiles grow until it fits.
    constexpr double kMaxQuads = 65000.0 / 4;
    // The 2 stands for the border cells at both ends. For 200 by 200 tiles, 202 * 202 = 40804
    // quads exceed 16250; shrinking both sides by about 1.585 leaves 125 by 125, or 127 * 127 =
    // 16129 with borders.
    if (double quads = (columns + 2) * (rows + 2); quads > kMaxQuads) {
        double grow = std::sqrt(quads / kMaxQuads);
        columns = std::max(1.0, std::floor((columns + 2) / grow) - 2);
        rows = std::max(1.0, std::floor((rows + 2) / grow) - 2);
        // Tiles are resized so that the reduced count fills the area exactly.
        tileW = (xMax - xMin) / static_cast<float>(columns);
        tileH = (yMax - yMin) / static_cast<float>(rows);
    }
    const int nx = static_cast<int>(columns), ny = static_cast<int>(rows);
    // Tile i of a row or column: its span and how far into the inner coordinates it reaches.
    auto span = [](float start, float tile, float end, int i, float uvMin, float uvMax) {
        float a = start + static_cast<float>(i) * tile, z = a + tile, uv = uvMax;
        // With tile 30, start 0 and end 100, tile 3 would run from 90 to 120; it stops at 100 and
        // takes only a third of the inner coordinates.
        if (z > end) {
            uv = uvMin + (uvMax - uvMin) * (end - a) / tile;
            z = end;
        }
        return std::array<float, 3>{a, z, uv};
    };
    auto quad = [&](float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2) {
        if (x2 > x1 && y2 > y1) {
            vh.AddQuad({x1, y1, x2 - x1, y2 - y1}, {u1, v1, u2 - u1, v2 - v1}, Colour());
        }
    };
    for (int j = 0; j < ny; ++j) {
        auto [y1, y2, v2] = span(yMin, tileH, yMax, j, inner[1], inner[3]);
        if (fillCenter) {
            for (int i = 0; i < nx; ++i) {
                auto [x1, x2, u2] = span(xMin, tileW, xMax, i, inner[0], inner[2]);
                quad(x1, y1, x2, y2, inner[0], inner[1], u2, v2);
            }
        }
        // The side borders repeat row by row and share v2, so they are cut at the same height as
        // the centre tiles.
        quad(r.x, y1, xMin, y2, outer[0], inner[1], inner[0], v2);
        quad(xMax, y1, r.XMax(), y2, inner[2], inner[1], outer[2], v2);
    }
    for (int i = 0; i < nx; ++i) {
        auto [x1, x2, u2] = span(xMin, tileW, xMax, i, inner[0], inner[2]);
        // The bottom and top borders repeat along the columns in the same way; the corners after
        // them are drawn once.
        quad(x1, r.y, x2, yMin, inner[0], outer[1], u2, inner[1]);
        quad(x1, yMax, x2, r.YMax(), inner[0], inner[3], u2, outer[3]);
    }
    quad(r.x, r.y, xMin, yMin, outer[0], outer[1], inner[0], inner[1]);
    quad(xMax, r.y, r.XMax(), yMin, inner[2], outer[1], outer[2], inner[1]);
    quad(r.x, yMax, xMin, r.YMax(), outer[0], inner[3], inner[0], outer[3]);
    quad(xMax, yMax, r.XMax(), r.YMax(), inner[2], inner[3], outer[2], outer[3]);
}

void Image::PopulateRadial(VertexHelper& vh, Rect r, Rect uv) const {
    // The sweep's centre and starting direction for each origin; angles are counter-clockwise from +x.
    constexpr float kPi = std::numbers::pi_v<float>;
    Vector2 center = r.Center();
    float start = 0, sweep = 0;
    switch (fillMethod) {
    case FillMethod::Radial90: {
        const Vector2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
        // The mask keeps any origin inside the table, so 5 acts as 1.
        center = corners[fillOrigin & 3];
        // Origin 1, the top left corner, starts at -90 degrees and sweeps up to 0, which stays
        // inside the rectangle.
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
            // For the bottom left corner, clockwise starts at 90 degrees and turns back towards 0,
            // covering the same quarter.
            start += sweep;
        }
    }
    float amount = sweep * fillAmount;
    // Finds where a ray from the centre leaves the rectangle: the nearest of the sides it heads
    // for. Near-zero components are skipped because the cosine of a right angle comes out slightly
    // off zero, and a centre lying on that side would then give distance 0.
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
        // A corner that is itself the sweep's centre has no direction.
        if (d.SqrMagnitude() < 1e-8f) {
            continue;
        }
        // The angle from the start, measured in the direction of the sweep. Adding two full turns
        // keeps the operand of fmod positive: from 90 degrees clockwise, a corner at 45 gives 45.
        float along = std::fmod((std::atan2(d.y, d.x) - start) * dir + 4 * kPi, 2 * kPi);
        // A corner on the starting ray is already the first outline point, and those past the
        // amount are not reached.
        if (along > 1e-5f && along < amount) {
            outline.emplace_back(along, corner);
        }
    }
    outline.emplace_back(amount, rayToEdge(start + dir * amount));
    // Corners were gathered in a fixed order; the triangle fan needs them in the order the sweep
    // meets them.
    std::ranges::sort(outline, {}, &std::pair<float, Vector2>::first);
    auto uvAt = [&](Vector2 p) {
        // Maps against the whole rectangle, so a partial fill uncovers the picture instead of
        // squeezing it.
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    // The helper may already hold vertices, so indices count from here.
    int first = vh.CurrentVertCount();
    vh.AddVert(center.ToVector3(), Colour(), uvAt(center));
    for (const auto& [along, p] : outline) {
        vh.AddVert(p.ToVector3(), Colour(), uvAt(p));
    }
    // Outline points sit at first + 1 onwards, and each neighbouring pair forms a triangle with
    // the centre. A half turn from the bottom has 4 points, counting two corners, and makes 3
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(outline.size()) + 1; ++i) {
        vh.AddTriangle(first, first + i, first + i + 1);
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetRectTransform().GetRect();
    Sprite* s = ActiveSprite();
    auto outer = s != nullptr ? s->OuterUV() : std::array<float, 4>{0, 0, 1, 1};
    Rect uv{outer[0], outer[1], outer[2] - outer[0], outer[3] - outer[1]};
    // Without a sprite there are no borders to work from, so sliced and tiled images fall through
    // to the plain quad.
    if (type == Type::Sliced && s != nullptr) {
        PopulateSliced(vh, r);
        return;
    }
    if (type == Type::Tiled && s != nullptr) {
        PopulateTiled(vh, r);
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
    // Origin 1 fills from the right or the top; other values fill from the left or the bottom.
    bool fromEnd = fillOrigin == 1;
    if (axis == 0) {
        // At a quarter of a width of 200, the quad is 50 wide and shows a quarter of the picture,
        // taken from the same end.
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
