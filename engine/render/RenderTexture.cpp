/*
 * Keeps a picture in two places, on the render device and as an array of texels here, and copies
 * between them on demand. Binding for a draw marks the local texels stale, and the next read
 * fetches them; writing a texel marks them written, and the next bind or upload sends them. While
 * the array is empty and nothing is stale, the fill colour stands for the whole picture. A target
 * of 0 means there is no device copy, so reads and writes then use the local texels alone. Live
 * textures also sit in one list, which a device change walks to release them.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/device/RenderDevice.h"

#include <algorithm>
#include <cmath>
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

// A changed device loses every texture.
const bool deviceChangeRegistered = (RenderDevice::OnChange([] { RenderTexture::LoseDevice(); }), true);

} // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat f, RenderTextureReadWrite rw)
    : width(w), height(h), depth(depthBits), format(f), readWrite(rw) {
    Live().push_back(this);
}

RenderTexture::~RenderTexture() {
    // Leaves the list first, so a later device change cannot reach a dead pointer.
    std::erase(Live(), this);
    if (target != 0) {
        RenderDevice::Current().DestroyTarget(target);
    }
}

void RenderTexture::SetSize(int w, int h) {
    if (created) {
        Log::Error("Setting the size of an already created render texture is not supported");
        return;
    }
    width = w;
    height = h;
}

// Once created, the call is ignored without a log entry, unlike SetSize: Create has already made
// the target with or without a depth buffer.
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
    // Set even when the device does not draw. The texture then counts as created with a target of
    // 0, so BindTarget returns 0 for it although Create succeeded.
    created = true;
    RenderDevice& device = RenderDevice::Current();
    if (device.Draws()) {
        target = device.CreateTarget(width, height, depth > 0);
        device.SetSampling(target, {filterMode != FilterMode::Point, wrapMode == TextureWrapMode::Repeat});
    }
    return true;
}

void RenderTexture::Release() {
    if (target != 0) {
        RenderDevice::Current().DestroyTarget(target);
        target = 0;
    }
    stale = false;
    written = false;
    created = false;
    texels.clear();
    texels.shrink_to_fit();
    fill = Color::Clear();
}

std::uint32_t RenderTexture::BindTarget(int x, int y, int w, int h, RenderTexture* depthBuffer) {
    if (!Create() || target == 0) {
        return 0;
    }
    // An empty viewport loses its position too: (10, 10, 0, 50) becomes (0, 0, width, height).
    if (w <= 0 || h <= 0) {
        x = y = 0;
        w = width;
        h = height;
    }
    // Local writes must reach the device before the draw; otherwise the draw would land on the
    // older picture and the next read-back would overwrite them.
    Upload();
    // Create stands last in the chain, so the other texture is created just when its depth buffer
    // is wanted.
    const bool shared =
        depthBuffer != nullptr && depthBuffer != this && depthBuffer->Depth() > 0 && depthBuffer->Create();
    RenderDevice::Current().SetTarget(target, {x, y, w, h}, shared ? depthBuffer->target : 0);
    stale = true;
    return target;
}

void RenderTexture::ReadBack() const {
    if (!stale || target == 0) {
        return;
    }
    stale = false;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!RenderDevice::Current().ReadPixels(target, {0, 0, width, height}, rgba)) {
        return;
    }
    texels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = {rgba[i * 4] / 255.0f, rgba[i * 4 + 1] / 255.0f, rgba[i * 4 + 2] / 255.0f,
                     rgba[i * 4 + 3] / 255.0f};
    }
}

Color RenderTexture::Texel(int x, int y) const {
    ReadBack();
    if (texels.empty() || width <= 0 || height <= 0) {
        return fill;
    }
    // Reads outside the texture clamp to its edge, while SetTexel ignores writes outside. With
    // width 4, x = 9 reads column 3.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return texels[static_cast<size_t>(y) * width + x];
}

void RenderTexture::SetTexel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height || !Create()) {
        return;
    }
    // Device draws are fetched before the change, because Upload later sends the whole array and
    // would put old texels over them.
    ReadBack();
    if (texels.empty()) {
        texels.assign(static_cast<size_t>(width) * height, fill);
    }
    texels[static_cast<size_t>(y) * width + x] = c;
    written = target != 0;
}

void RenderTexture::Upload() {
    if (!written || target == 0) {
        return;
    }
    written = false;
    std::vector<std::uint8_t> rgba(texels.size() * 4);
    for (size_t i = 0; i < texels.size(); ++i) {
        const Color& t = texels[i];
        for (int k = 0; k < 4; ++k) {
            const float v = k == 0 ? t.r : k == 1 ? t.g : k == 2 ? t.b : t.a;
            // Values outside 0 to 1 are cut off and the rest rounded to a byte: 0.5 gives 127.5,
            // stored as 128, which reads back as about 0.502.
            rgba[i * 4 + static_cast<size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    }
    RenderDevice::Current().UpdateTexture(target, width, height, rgba);
}

void RenderTexture::Fill(Color c) {
    // An empty array with both flags down makes the fill colour the answer to every read, and the
    // clear below brings the device copy to the same colour, so no read-back is needed.
    texels.clear();
    stale = false;
    written = false;
    fill = c;
    if (target != 0) {
        RenderDevice& device = RenderDevice::Current();
        device.SetTarget(target, {0, 0, width, height}, 0);
        device.Clear(c, depth > 0, depth > 0, {0, 0, width, height});
    }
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
    // Release leaves the list itself unchanged, so the loop can walk it directly.
    for (RenderTexture* rt : Live()) {
        rt->Release();
    }
}

} // namespace Engine
