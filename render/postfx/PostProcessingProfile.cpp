#include "render/postfx/PostProcessingProfile.h"

#include <type_traits>

namespace PostProcessing {

namespace {

// A copy of the model with settings of its own, where the model holds them shared.
template <class M> M Detached(M model) {
    if constexpr (std::is_lvalue_reference_v<decltype(model.settings())>) {
        const auto settings = model.settings();
        model.Reset();
        model.settings() = settings;
    }
    return model;
}

} // namespace

std::shared_ptr<PostProcessingProfile> PostProcessingProfile::Clone() const {
    auto copy = std::make_shared<PostProcessingProfile>();
    copy->depthOfField = Detached(depthOfField);
    copy->distortion = Detached(distortion);
    copy->bloom = Detached(bloom);
    copy->radialBlur = Detached(radialBlur);
    copy->tiltShiftBlur = Detached(tiltShiftBlur);
    copy->userLut = Detached(userLut);
    copy->colorTint = Detached(colorTint);
    copy->vignette = Detached(vignette);
    return copy;
}

void PostProcessingProfile::ClearActorExclusion() {
    for (PostProcessingModel* m : std::initializer_list<PostProcessingModel*>{
             &distortion, &bloom, &radialBlur, &tiltShiftBlur, &userLut, &colorTint, &vignette}) {
        m->set_excludeActors(false);
    }
}

} // namespace PostProcessing
