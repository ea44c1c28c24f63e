/*
 * Hands out temporary render textures and remembers each one in a set until it is given back.
 * Release returns one early, ReleaseAll returns the rest, and the destructor calls ReleaseAll as
 * well.
 */
#include "render/postfx/RenderTextureFactory.h"

#include <stdexcept>
#include <string>

namespace PostProcessing {

Engine::RenderTexture* RenderTextureFactory::Get(int width, int height, int depthBuffer,
                                                 Engine::RenderTextureFormat format,
                                                 Engine::RenderTextureReadWrite /*rw*/,
                                                 Engine::FilterMode filterMode,
                                                 Engine::TextureWrapMode wrapMode, std::string_view name) {
    Engine::RenderTexture* rt = Engine::RenderTexture::GetTemporary(width, height, depthBuffer, format);
    // A failed request is not recorded, so the set never holds null.
    if (rt == nullptr) {
        return nullptr;
    }
    // Set on every request, since a pooled texture may still carry the state of its previous use.
    rt->filterMode = filterMode;
    rt->wrapMode = wrapMode;
    rt->SetName(name);
    m_TemporaryRTs.insert(rt);
    return rt;
}

Engine::RenderTexture* RenderTextureFactory::Get(const Engine::RenderTexture& baseTexture) {
    return Get(baseTexture.Width(), baseTexture.Height(), baseTexture.Depth(), baseTexture.Format(),
               Engine::RenderTextureReadWrite::Default, baseTexture.filterMode, baseTexture.wrapMode);
}

void RenderTextureFactory::Release(Engine::RenderTexture* rt) {
    if (rt == nullptr) {
        return;
    }
    // Erasing first makes a second Release of the same texture throw instead of returning it to
    // the pool twice.
    if (m_TemporaryRTs.erase(rt) == 0) {
        throw std::invalid_argument("Attempting to remove a RenderTexture that was not allocated: " +
                                    rt->Name());
    }
    Engine::RenderTexture::ReleaseTemporary(rt);
}

void RenderTextureFactory::ReleaseAll() {
    for (Engine::RenderTexture* rt : m_TemporaryRTs) {
        Engine::RenderTexture::ReleaseTemporary(rt);
    }
    // Emptying the set makes a repeated call, such as Dispose followed by the destructor, do
    // nothing.
    m_TemporaryRTs.clear();
}

} // namespace PostProcessing
