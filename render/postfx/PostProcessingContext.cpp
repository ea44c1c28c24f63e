/*
 * Answers size, HDR and viewport questions from the camera at the moment of the call, with fixed
 * fallbacks when there is none, and keeps a running pixel count.
 */
#include "render/postfx/PostProcessingContext.h"

#include "engine/assets/Texture.h"
#include "engine/render/Screen.h"

namespace PostProcessing {

// Gives 0 without a camera, so a caller that divides by it has to check first.
int PostProcessingContext::width() const {
    const Engine::Camera* c = camera.Get();
    return c != nullptr ? static_cast<int>(c->PixelWidth()) : 0;
}

int PostProcessingContext::height() const {
    const Engine::Camera* c = camera.Get();
    return c != nullptr ? static_cast<int>(c->PixelHeight()) : 0;
}

bool PostProcessingContext::isHdr() const {
    const Engine::Camera* c = camera.Get();
    return c != nullptr && c->allowHDR;
}

Engine::Rect PostProcessingContext::viewport() const {
    const Engine::Camera* c = camera.Get();
    return c != nullptr ? c->rect : Engine::Rect{0, 0, 1, 1};
}

// Leaves fragmentCount and fragmentReporter as they are, so both outlive a change of profile.
void PostProcessingContext::Reset() {
    profile = nullptr;
    camera = nullptr;
    materialFactory = nullptr;
    renderTextureFactory = nullptr;
    interrupted = false;
}

void PostProcessingContext::AddFragmentCount(const Engine::Texture* texture) {
    if (texture != nullptr) {
        // Widened before the multiplication so that the product is formed in 64 bits; a 1920 x
        // 1080 texture adds 2073600.
        fragmentCount += static_cast<int64_t>(texture->Width()) * texture->Height();
    } else {
        fragmentCount += static_cast<int64_t>(Engine::Screen::Width()) * Engine::Screen::Height();
    }
}

} // namespace PostProcessing
