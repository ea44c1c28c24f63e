/*
 * Supplies the bar's shader and turns its two direction flags into shader keywords on the image's
 * material. The flags have no effect on the material until UpdateProgressType runs again.
 */
#include "ui/UIProgressBar.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/ui/widgets/Image.h"

namespace Quern::UI {

namespace {

void SetKeyword(Engine::Material& material, const char* keyword, bool on) {
    if (on) {
        material.EnableKeyword(keyword);
    } else {
        material.DisableKeyword(keyword);
    }
}

} // namespace

Engine::Shader* UIProgressBar::GetProgressShader() {
    // The reference is static, so all bars share one lookup; while it is empty, each call searches
    // again.
    if (!progressBarShader) {
        progressBarShader = Engine::Shader::Find("BrixShader/UI/ProgressBar");
    }
    return progressBarShader.Get();
}

void UIProgressBar::UpdateProgressType() {
    if (Engine::Image* image = relativeImage.Get()) {
        // Both keywords are written either way, because a material keeps a keyword until it is
        // disabled.
        SetKeyword(image->GetMaterial(), "_ISVERTICAL_ON", IsVertical);
        SetKeyword(image->GetMaterial(), "_ISREVERSE_ON", IsReverse);
    }
}

} // namespace Quern::UI
