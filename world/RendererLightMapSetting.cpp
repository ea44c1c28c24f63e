/*
 * Keeps a renderer's lightmap placement in saved fields and moves it both ways: LoadSettings
 * writes the fields to the renderer on the same object, while SaveSettings and SetSettings read
 * them from a renderer. It also supplies the distance LOD group with its way of copying a
 * placement.
 */
#include "world/RendererLightMapSetting.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "render/lod/DistLODGroup.h"
#include "world/SceneLightMapSetting.h"

namespace BrixFramework {

namespace {

// The comma expression installs the hook during static initialization; the constant exists only to
// run it.
const bool copyEntered = (DistLODGroup::copyLightMap = &RendererLightMapSetting::CopyPlacement, true);

} // namespace

void RendererLightMapSetting::CopyPlacement(const Engine::Renderer& detailed, Engine::Renderer& simple) {
    const auto* from = detailed.GetGameObject().GetComponent<RendererLightMapSetting>();
    if (from == nullptr) {
        return;
    }
    Engine::GameObject& go = simple.GetGameObject();
    auto* to = go.GetComponent<RendererLightMapSetting>();
    if (to == nullptr) {
        to = &go.AddComponent<RendererLightMapSetting>();
    }
    to->lightmapIndex = from->lightmapIndex;
    to->lightmapScaleOffset = from->lightmapScaleOffset;
    // Needed after the assignments, since a newly added component holds only the defaults, index
    // -1 and scale/offset {1, 1, 0, 0}.
    to->LoadSettings();
}

void RendererLightMapSetting::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<RendererLightMapSetting>("RendererLightMapSetting");
    // A repeated call finds the fields present and adds no duplicates.
    if (type.fields.empty()) {
        R::AddField(type, "lightmapIndex", &RendererLightMapSetting::lightmapIndex);
        R::AddField(type, "lightmapScaleOffset", &RendererLightMapSetting::lightmapScaleOffset);
    }
}

bool RendererLightMapSetting::IsLightMapGo(const Engine::GameObject* go) {
    return go != nullptr && go->GetComponent<Engine::Renderer>() != nullptr;
}

void RendererLightMapSetting::Start() {
    const Engine::Transform* parent = GetTransform().Parent();
    // Only the direct parent is checked for an LOD group, not objects further up.
    if (parent != nullptr && parent->GetGameObject().GetComponent<Engine::LODGroup>() != nullptr) {
        LoadSettings();
    }
}

void RendererLightMapSetting::LoadSettings() {
    if (auto* renderer = GetGameObject().GetComponent<Engine::Renderer>()) {
        renderer->lightmapIndex = lightmapIndex;
        renderer->lightmapScaleOffset = lightmapScaleOffset;
    }
}

void RendererLightMapSetting::SaveSettings(const SceneLightMapSetting* setting) {
    if (const auto* renderer = GetGameObject().GetComponent<Engine::Renderer>()) {
        // With a scene setting the renderer's index is translated to a global one; without it the
        // index is kept unchanged.
        lightmapIndex =
            setting != nullptr ? setting->GetGlobalIndex(renderer->lightmapIndex) : renderer->lightmapIndex;
        lightmapScaleOffset = renderer->lightmapScaleOffset;
    }
}

// Copies from any given renderer without translating the index, and does not apply the result;
// null changes nothing.
void RendererLightMapSetting::SetSettings(const Engine::Renderer* renderer) {
    if (renderer != nullptr) {
        lightmapIndex = renderer->lightmapIndex;
        lightmapScaleOffset = renderer->lightmapScaleOffset;
    }
}

} // namespace BrixFramework
