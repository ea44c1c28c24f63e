#pragma once

#include "engine/core/Object.h"

namespace Engine {

// A texture a camera renders into instead of the screen; headless, so only its size matters.
class RenderTexture final : public Object {
public:
    RenderTexture(int w, int h, int depthBits = 24) : width(w), height(h), depth(depthBits) {}
    int Width() const { return width; }
    int Height() const { return height; }
    int Depth() const { return depth; }

private:
    int width;
    int height;
    int depth;
};

} // namespace Engine
