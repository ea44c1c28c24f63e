#pragma once

#include "engine/core/Behaviour.h"

#include <array>
#include <string>
#include <vector>

namespace BrixFramework {

// One layer's culling distance, by layer name.
struct LayerCull {
    std::string name;
    float distance = 0;
};

// Per-layer culling distances for the camera on the same object, applied when enabled.
class CameraSettings : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CameraSettings"; }

    std::vector<LayerCull> LayerCulls;
    std::array<float, 32> cullingDistance{};

    // Entries without a name, a known layer or a distance above 0 are skipped; a later entry for the same
    // layer wins. With none applied the camera culls every layer at its far plane.
    void ApplyCullLayerDistance();
    // Every entry's distance back to 0, then applied: per-layer culling off.
    void ResetCullDistance();

    static void RegisterFields();

protected:
    void OnEnable() override { ApplyCullLayerDistance(); }
};

} // namespace BrixFramework
