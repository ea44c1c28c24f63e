#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace BrixFramework {

// Shows the detailed renderers near the main camera, the simple ones at middle distance and nothing beyond,
// the simple ones lit with their detailed partners' lightmaps; the distance is measured every 0.3 s of game
// time.
class DistLODGroup final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DistLODGroup"; }

    std::vector<Engine::Ref<Engine::Renderer>> LOD0Renderers{2};
    std::vector<Engine::Ref<Engine::Renderer>> LOD1Renderers{2};
    float LOD0Distance = 30;
    float LOD1Distance = 50;
    int32_t curLodIndex = -1;
    float lastCheckTime = 0;

    // Level 0 below LOD0Distance, 1 below LOD1Distance, else 2; nothing without a main camera.
    void CheckLOD();
    // 0 shows LOD0Renderers only, 1 LOD1Renderers only, 2 neither.
    void ApplyLOD(int32_t level);
    // Keeps LOD1Distance above LOD0Distance after an edit.
    void OnValidate();
    // Gives each simple renderer the lightmap placement of its detailed partner at the same index, when
    // that partner carries one.
    void CopyLightMapSettings();
    // Gives a simple renderer the saved lightmap placement of its detailed partner; entered by the world's
    // lightmap settings, which own the placement. Nothing without it.
    static inline void (*copyLightMap)(const Engine::Renderer& detailed, Engine::Renderer& simple) = nullptr;

protected:
    void Awake() override;
    void Update() override;
};

} // namespace BrixFramework
