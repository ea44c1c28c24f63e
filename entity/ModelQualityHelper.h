#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class Renderer;
}

namespace BrixFramework {

// Switches the skinned renderers under its object to the low or high shader quality once, on creation,
// from the game's graphics level; always on the renderers' own material copies.
class ModelQualityHelper : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ModelQualityHelper"; }

    void SetShaderQuality(bool isLow);
    static void SetMatQualityLow(Engine::Renderer& renderer, bool qualityLow);
    // The quality switch of one material set: the "QUALITY_LOW"/"QUALITY_HIGH" keywords and the
    // "Quality" value on materials that have it, and the hair shader's low or high variant.
    static void SwitchQuality(const std::vector<Engine::Material*>& materials, bool qualityLow);

protected:
    void Awake() override;

private:
    static Engine::Shader* HairShader(bool low);

    static inline Engine::Ref<Engine::Shader> shaderHair;
    static inline Engine::Ref<Engine::Shader> shaderHairLow;
};

} // namespace BrixFramework
