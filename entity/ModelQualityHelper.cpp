/*
 * Applies one low or high choice to the materials of the skinned renderers below the object. Awake
 * turns the game's graphics level into that choice, SetShaderQuality walks the renderers, and
 * SwitchQuality does the work on a plain material list, so it also serves callers that have no
 * component. The two hair shaders are cached in statics shared by every instance.
 */
#include "entity/ModelQualityHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/settings/GameQualitySettings.h"

namespace BrixFramework {

void ModelQualityHelper::Awake() {
    SetShaderQuality(GameQualitySettings::qualityLevel() < GameQualitySettings::QualityMid);
}

void ModelQualityHelper::SetShaderQuality(bool isLow) {
    // A renderer whose shared material is null is skipped before its material list is requested.
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
        if (r->SharedMaterial() != nullptr) {
            SetMatQualityLow(*r, isLow);
        }
    }
}

void ModelQualityHelper::SetMatQualityLow(Engine::Renderer& renderer, bool qualityLow) {
    SwitchQuality(renderer.Materials(), qualityLow);
}

Engine::Shader* ModelQualityHelper::HairShader(bool low) {
    // A failed lookup is tried again at the next need.
    Engine::Ref<Engine::Shader>& cache = low ? shaderHairLow : shaderHair;
    if (!cache) {
        cache = Engine::Shader::Find(low ? "BrixShader/Character/CharacterHairLow"
                                         : "BrixShader/Character/CharacterHair");
    }
    return cache.Get();
}

void ModelQualityHelper::SwitchQuality(const std::vector<Engine::Material*>& materials, bool qualityLow) {
    Engine::Shader* high = HairShader(false);
    Engine::Shader* low = HairShader(true);
    for (Engine::Material* m : materials) {
        if (m == nullptr) {
            continue;
        }
        if (m->HasProperty("Quality")) {
            if (m->IsKeywordEnabled("QUALITY_LOW") != qualityLow) {
                m->EnableKeyword(qualityLow ? "QUALITY_LOW" : "QUALITY_HIGH");
                m->DisableKeyword(qualityLow ? "QUALITY_HIGH" : "QUALITY_LOW");
            }
            m->SetFloat("Quality", qualityLow ? 1.0f : 0.0f);
        }
        // Only a material whose current shader is exactly the opposite hair variant is swapped, so
        // other shaders stay as they are and a repeated call changes nothing. Both lookups must
        // have succeeded.
        Engine::Shader* from = qualityLow ? high : low;
        Engine::Shader* to = qualityLow ? low : high;
        if (to != nullptr && from != nullptr && m->GetShader() == from) {
            m->SetShader(to);
        }
    }
}

} // namespace BrixFramework
