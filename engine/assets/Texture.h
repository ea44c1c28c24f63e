#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/math/Color.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

// What every texture kind shares: size, sampling state, and texel reads for the blits computed on the CPU.
class Texture : public Asset {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The texel at (x, y) from the bottom-left corner; coordinates outside are clamped to the edge.
    virtual Color Texel(int x, int y) const = 0;
    // Bilinear sample at texel-space coordinates, where (0.5, 0.5) is the centre of the first texel.
    Color Sample(float tx, float ty) const;

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;
    float mipMapBias = 0;
};

} // namespace Engine
