#pragma once

#include "engine/assets/Asset.h"
#include "render/postfx/BloomModel.h"
#include "render/postfx/ColorTintModel.h"
#include "render/postfx/DepthOfFieldModel.h"
#include "render/postfx/DistortionModel.h"
#include "render/postfx/RadialBlurModel.h"
#include "render/postfx/TiltShiftBlurModel.h"
#include "render/postfx/UserLutModel.h"
#include "render/postfx/VignetteModel.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace Engine {
class ObjectReferenceMap;
}

namespace PostProcessing {

// One model of each effect. Applying a profile works on these models: they are shared state.
class PostProcessingProfile final : public Engine::Asset {
public:
    std::string_view TypeName() const override { return "PostProcessingProfile"; }

    DepthOfFieldModel depthOfField;
    DistortionModel distortion;
    BloomModel bloom;
    RadialBlurModel radialBlur;
    TiltShiftBlurModel tiltShiftBlur;
    UserLutModel userLut;
    ColorTintModel colorTint;
    VignetteModel vignette;

    // A profile with the same switches and settings, none of them shared with this one.
    std::shared_ptr<PostProcessingProfile> Clone() const;
    // Clears excludeActors on every model but depth of field.
    void ClearActorExclusion();

    // The stored form: one object per model named as the members above, with "enabled", "excludeActors"
    // and the settings by name (enumerations as numbers, colours and vectors as arrays, the user LUT as a
    // texture reference). Reading starts from the defaults: models and settings left out keep them.
    nlohmann::json ToJson(const Engine::ObjectReferenceMap& refs) const;
    // Throws nlohmann::json::exception for a value of the wrong kind.
    static std::shared_ptr<PostProcessingProfile> FromJson(const nlohmann::json& stored,
                                                           const Engine::ObjectReferenceMap& refs);
};

} // namespace PostProcessing
