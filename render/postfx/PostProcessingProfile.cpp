#include "render/postfx/PostProcessingProfile.h"

namespace PostProcessing {

void PostProcessingProfile::ClearActorExclusion() {
    for (PostProcessingModel* m : std::initializer_list<PostProcessingModel*>{
             &distortion, &bloom, &radialBlur, &tiltShiftBlur, &userLut, &colorTint, &vignette}) {
        m->set_excludeActors(false);
    }
}

} // namespace PostProcessing
