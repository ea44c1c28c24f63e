/*
 * Computes blits on the CPU, one destination texel at a time. Run picks a sampling function by
 * pass name and Resample calls it for each destination texel, which also scales the image when the
 * sizes differ. A blur pass works along one axis, so a full blur takes two runs, the second
 * reading what the first wrote.
 */
#include "engine/render/BlitPasses.h"

#include "engine/assets/Material.h"
#include "engine/render/RenderTexture.h"

#include <functional>

namespace Engine {

namespace {

Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}

Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Each destination texel from the source at the same relative position, in source texel units.
void Resample(const Texture& src, RenderTexture& dst, const std::function<Color(float, float)>& at) {
    const auto sx = static_cast<float>(src.Width()) / static_cast<float>(dst.Width());
    const auto sy = static_cast<float>(src.Height()) / static_cast<float>(dst.Height());
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            // The half addresses texel centres: going from 4 texels to 2, sx is 2, and x = 0 and 1
            // sample at 1 and 3, the middles of the two halves.
            dst.SetTexel(x, y, at((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy));
        }
    }
}

void Blur(const Texture& src, RenderTexture& dst, const Material* m, float dx, float dy) {
    // Without a material the centre weighs 1 and the pairs 0, which leaves a plain scaled copy.
    const Vector4 w = m != nullptr ? m->GetVector("_BlurWeight") : Vector4{1, 0, 0, 0};
    const Vector4 o = m != nullptr ? m->GetVector("_BlurOffset") : Vector4{};
    Resample(src, dst, [&](float tx, float ty) {
        Color sum = src.Sample(tx, ty) * w[0];
        for (int pair = 1; pair <= 2; ++pair) {
            // A pair whose weight vanished has no usable offset.
            if (w[pair] == 0) {
                continue;
            }
            const float d = o[pair];
            // Both sides of a pair share one weight, so weights of 0.4, 0.2 and 0.1 add up to 0.4
            // + 2 * 0.2 + 2 * 0.1 = 1 and keep the brightness.
            sum =
                sum + (src.Sample(tx - d * dx, ty - d * dy) + src.Sample(tx + d * dx, ty + d * dy)) * w[pair];
        }
        return sum;
    });
}

} // namespace

bool BlitPasses::Run(std::string_view pass, const Texture& src, RenderTexture& dst, const Material* m) {
    if (!dst.Create() || src.Width() <= 0 || src.Height() <= 0) {
        return false;
    }
    const auto* uniform = dynamic_cast<const RenderTexture*>(&src);
    if (pass == "Copy" || pass == "CopyFlipY") {
        // Scaling or flipping a single colour changes nothing, so one fill replaces the sampling.
        // A source that is not a render texture gives null here and is sampled.
        if (uniform != nullptr && uniform->IsUniform()) {
            dst.Fill(uniform->Texel(0, 0));
            return true;
        }
        const bool flip = pass == "CopyFlipY";
        const float h = static_cast<float>(src.Height());
        // Flipping mirrors the sampling row: with a height of 4, row 0.5 reads 3.5.
        Resample(src, dst, [&](float tx, float ty) { return src.Sample(tx, flip ? h - ty : ty); });
        return true;
    }
    if (pass == "BlurX" || pass == "BlurY") {
        Blur(src, dst, m, pass == "BlurX" ? 1.0f : 0.0f, pass == "BlurY" ? 1.0f : 0.0f);
        return true;
    }
    return false;
}

} // namespace Engine
