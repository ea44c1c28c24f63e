#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "render/postfx/DepthOfFieldModel.h"

namespace PostProcessing {
class PostProcessingBehaviour;
}

namespace Varlow {

class CameraController;
class FreeForm;

// Beside the orbit and follow cameras: drives the main camera's depth of field from the distance to the
// target, from the MinDist settings at the orbit's MinDistance to the MaxDist settings at its MaxDistance,
// fading back to the profile's own settings farther out.
class CamDoFTracker final : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CamDoFTracker"; }

    float MinDistFocusDistance = 2;
    float MinDistAperture = 2.2f;
    float MinDistFocalLength = 50;
    float MaxDistFocusDistance = 4;
    float MaxDistAperture = 2.8f;
    float MaxDistFocalLength = 50;

    PostProcessing::DepthOfFieldModel::Settings beginSet;
    PostProcessing::DepthOfFieldModel::Settings curSet;

    // The settings at distance d for an orbit range min..max.
    PostProcessing::DepthOfFieldModel::Settings SettingsAt(float d, float minDistance,
                                                           float maxDistance) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Ref<FreeForm> orbit;
    Engine::Ref<CameraController> follow;
    Engine::Ref<PostProcessing::PostProcessingBehaviour> pp;
};

} // namespace Varlow
