/*
 * Supplies the ring's shader and mirrors IsSymmetry into a keyword on the image's material, which
 * changes only when UpdateProgressType runs.
 */
#include "ui/UIProgressCircle.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/ui/widgets/Image.h"

namespace Quern::UI {

Engine::Shader* UIProgressCircle::GetProgressShader() {
    // One static reference serves all rings, and an empty one is looked up again.
    if (!progressCircleShader) {
        progressCircleShader = Engine::Shader::Find("BrixShader/UI/ProgressCircle");
    }
    return progressCircleShader.Get();
}

void UIProgressCircle::UpdateProgressType() {
    if (Engine::Image* image = relativeImage.Get()) {
        if (IsSymmetry) {
            image->GetMaterial().EnableKeyword("IS_SYMMETRY");
        } else {
            // Disabling is needed too, or a ring switched back from symmetric would keep the
            // keyword.
            image->GetMaterial().DisableKeyword("IS_SYMMETRY");
        }
    }
}

} // namespace Quern::UI
