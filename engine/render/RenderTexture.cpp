#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/SystemInfo.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Engine {

namespace {

constexpr int kMaxSide = 16384;

// Every live render texture, for the device-loss hook. The list is never destroyed: textures that other
// statics hold (the temporary pool's) leave it during exit, after function statics are gone.
std::vector<RenderTexture*>& Live() {
    static auto* all = std::make_unique<std::vector<RenderTexture*>>().release();
    return *all;
}

} // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat f, RenderTextureReadWrite rw)
    : width(w), height(h), depth(depthBits), format(f), readWrite(rw) {
    Live().push_back(this);
}

RenderTexture::~RenderTexture() {
    std::erase(Live(), this);
}

void RenderTexture::SetSize(int w, int h) {
    if (created) {
        Log::Error("Setting the size of an already created render texture is not supported");
        return;
    }
    width = w;
    height = h;
}

void RenderTexture::SetDepth(int bits) {
    if (!created) {
        depth = bits;
    }
}

bool RenderTexture::Create() {
    if (created) {
        return true;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::Error("RenderTexture.Create failed: width and height must be between 1 and " +
                   std::to_string(kMaxSide) + ", got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    if (!SystemInfo::SupportsRenderTextureFormat(format)) {
        Log::Error("RenderTexture.Create failed: format unsupported (" + Name() + ")");
        return false;
    }
    created = true;
    return true;
}

void RenderTexture::Release() {
    created = false;
    texels.clear();
    texels.shrink_to_fit();
    fill = Color::Clear();
}

Color RenderTexture::Texel(int x, int y) const {
    if (texels.empty() || width <= 0 || height <= 0) {
        return fill;
    }
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return texels[static_cast<size_t>(y) * width + x];
}

void RenderTexture::SetTexel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || !Create()) {
        return;
    }
    if (texels.empty()) {
        texels.assign(static_cast<size_t>(width) * height, fill);
    }
    texels[static_cast<size_t>(y) * width + x] = c;
}

void RenderTexture::Fill(Color c) {
    texels.clear();
    fill = c;
}

void RenderTexture::SetActive(RenderTexture* rt) {
    if (rt != nullptr) {
        rt->Create();
    }
    active = rt;
}

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits, RenderTextureFormat f,
                                           RenderTextureReadWrite rw, int aa) {
    return RenderTexturePool::Get(w, h, depthBits, f, rw, aa);
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    RenderTexturePool::Release(rt);
}

void RenderTexture::LoseDevice() {
    for (RenderTexture* rt : Live()) {
        rt->Release();
    }
}

} // namespace Engine
