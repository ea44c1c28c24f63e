/*
 * Switches the stencil settings of the materials below the component between a test of one bit and
 * no restriction. Enabling runs Apply and disabling runs Revert, which writes fixed values, so
 * settings a material had before are not brought back.
 */
#include "render/effects/UIModelMask.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Quern::UI {

namespace {
constexpr int kCompareEqual = 3;
constexpr int kCompareAlways = 8;
constexpr int kStencilKeep = 0;
} // namespace

void UIModelMask::Apply() {
    // Layer0 is bit 7, giving 128, and Layer2 is bit 5, giving 32. Passed as the mask too, it
    // limits the comparison to that bit.
    const int layer = 1 << static_cast<int>(MaskLayer);
    SetStencil(layer, kCompareEqual, layer);
}

void UIModelMask::Revert() {
    SetStencil(255, kCompareAlways, 255);
}

void UIModelMask::SetStencil(int ref, int comp, int readWriteMask) {
    for (Engine::Renderer* r : GetGameObject().GetComponentsInChildren<Engine::Renderer>(true)) {
        for (Engine::Material* m : r->Materials()) {
            if (m == nullptr || !m->HasProperty("_Stencil")) {
                continue;
            }
            m->SetFloat("_Stencil", static_cast<float>(ref));
            m->SetFloat("_StencilComp", static_cast<float>(comp));
            // Keep leaves the stencil buffer as it is; these renderers only test it.
            m->SetFloat("_StencilOp", static_cast<float>(kStencilKeep));
            m->SetFloat("_StencilWriteMask", static_cast<float>(readWriteMask));
            m->SetFloat("_StencilReadMask", static_cast<float>(readWriteMask));
        }
    }
}

void UIModelMask::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIModelMask") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIModelMask>("UIModelMask");
    R::AddField(type, "MaskLayer", &UIModelMask::MaskLayer);
}

} // namespace Quern::UI
