#pragma once

#include "engine/render/RenderTexture.h"

#include <set>
#include <string_view>

namespace PostProcessing {

// The temporaries one frame of effects takes from the engine's pool, all given back together.
class RenderTextureFactory {
public:
    ~RenderTextureFactory() { ReleaseAll(); }

    Engine::RenderTexture* Get(int width, int height, int depthBuffer = 0,
                               Engine::RenderTextureFormat format = Engine::RenderTextureFormat::Default,
                               Engine::RenderTextureReadWrite rw = Engine::RenderTextureReadWrite::Default,
                               Engine::FilterMode filterMode = Engine::FilterMode::Bilinear,
                               Engine::TextureWrapMode wrapMode = Engine::TextureWrapMode::Clamp,
                               std::string_view name = "FactoryTempTexture");
    // Same size, depth, format, filter and wrap as `baseTexture`.
    Engine::RenderTexture* Get(const Engine::RenderTexture& baseTexture);
    // Throws std::invalid_argument for a texture this factory did not hand out; null does nothing.
    void Release(Engine::RenderTexture* rt);
    void ReleaseAll();
    void Dispose() { ReleaseAll(); }
    int Count() const { return static_cast<int>(m_TemporaryRTs.size()); }

private:
    std::set<Engine::RenderTexture*> m_TemporaryRTs;
};

} // namespace PostProcessing
