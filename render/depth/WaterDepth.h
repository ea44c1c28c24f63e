#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderHandler.h"
#include "engine/render/Renderer.h"

namespace BrixFramework {

// On a water surface: from QualityMid up, gives its material the scene's ground depth ("_DepthMap", keyword
// "_USEDEPTHALPHA_ON") each time the main or scene camera is about to draw it.
class WaterDepth final : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "WaterDepth"; }

    bool isDepthEnabled = false;
    int layerMask = 0;
    Engine::Ref<Engine::Renderer> depthRenderer;

    // Whether the depth is wanted, from the device and the quality level.
    void Check();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnWillRenderObject() override;

private:
    // Keeps the hidden depth camera's own render from asking again.
    static inline bool s_IsGettingDepth = false;
    int qualityHandler = 0;
};

} // namespace BrixFramework
