#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class Texture;
}

namespace PostProcessing {

class MaterialFactory;
class PostProcessingProfile;
class RenderTextureFactory;

// What the effect components share in one application of a profile.
class PostProcessingContext {
public:
    std::shared_ptr<PostProcessingProfile> profile;
    Engine::Ref<Engine::Camera> camera;
    MaterialFactory* materialFactory = nullptr;
    RenderTextureFactory* renderTextureFactory = nullptr;
    bool interrupted = false;
    int64_t fragmentCount = 0;
    std::function<void(int64_t)> fragmentReporter;

    int width() const;
    int height() const;
    bool isHdr() const;
    Engine::Rect viewport() const;

    void Reset();
    // Width x height of the texture, or of the screen for none.
    void AddFragmentCount(const Engine::Texture* texture);
    void AddFragmentCount(int64_t count) { fragmentCount += count; }
    void Interrupt() { interrupted = true; }
};

} // namespace PostProcessing
