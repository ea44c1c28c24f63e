/*
 * Builds the pair of stencil materials that open and close a mask at its nesting depth, and marks
 * the mask's layer bit along the way. GetModifiedMaterial returns the mask material for the
 * graphic itself and hands the unmask material to it as the pop material. Both are held here until
 * they are replaced or the mask is disabled.
 */
#include "ui/UIMask.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/StencilMaterial.h"

namespace Quern::UI {

namespace {

using Engine::StencilMaterial;

// Bits 0..6 count the mask depth; the layer bits sit above them.
constexpr int kMaxDepth = 6;

// Gives back the material held so far, so that each stored Add is matched by a Remove here or in
// OnDisable.
void Replace(Engine::Ref<Engine::Material>& slot, Engine::Material& next) {
    StencilMaterial::Remove(slot.Get());
    slot = &next;
}

} // namespace

Engine::Material& UIMask::GetModifiedMaterial(Engine::Material& baseMaterial) {
    if (!MaskEnabled()) {
        return baseMaterial;
    }
    const int depth = StencilDepth();
    const int layerBit = static_cast<int>(MaskLayer);
    // The depth bits 0..depth must stay below the layer bit.
    if (depth > kMaxDepth || depth >= layerBit) {
        return baseMaterial;
    }
    const int bit = 1 << depth;
    const int layer = 1 << layerBit;
    const int colour = ShowMaskGraphic() ? StencilMaterial::kColorWriteAll : 0;
    const auto replace = StencilMaterial::Op::Replace;
    Engine::Material* mask = nullptr;
    Engine::Material* unmask = nullptr;
    // The outermost mask ignores the old stencil and overwrites it. With layerBit 7 it writes 129
    // under write mask 255; the unmask pass writes 0 under 127, which clears the depth bits and
    // leaves bit 7 set.
    if (bit == 1) {
        mask = &StencilMaterial::Add(baseMaterial, 1 | layer, replace, StencilMaterial::Compare::Always,
                                     colour, layer - 1, (layer - 1) | layer);
        unmask = &StencilMaterial::Add(baseMaterial, 0, replace, StencilMaterial::Compare::Always, 0,
                                       layer - 1, layer - 1);
    } else {
        // A nested mask draws only where all outer masks did. At depth 2 with layerBit 7, bit is
        // 4: the test compares the low bits with 3, and the write sets 4 | 3 | 128 = 135. The
        // unmask pass writes 3 under mask 7, taking off bit 2 alone.
        mask =
            &StencilMaterial::Add(baseMaterial, bit | (bit - 1) | layer, replace,
                                  StencilMaterial::Compare::Equal, colour, bit - 1, bit | (bit - 1) | layer);
        unmask = &StencilMaterial::Add(baseMaterial, bit - 1, replace, StencilMaterial::Compare::Equal, 0,
                                       bit - 1, bit | (bit - 1));
    }
    Replace(m_MaskMaterial, *mask);
    Replace(m_UnmaskMaterial, *unmask);
    if (Engine::Graphic* g = GetGraphic()) {
        g->SetPopMaterialCount(1);
        g->SetPopMaterial(unmask, 0);
    }
    return *mask;
}

void UIMask::OnDisable() {
    StencilMaterial::Remove(m_MaskMaterial.Get());
    StencilMaterial::Remove(m_UnmaskMaterial.Get());
    m_MaskMaterial = nullptr;
    m_UnmaskMaterial = nullptr;
    Engine::Mask::OnDisable();
}

void UIMask::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIMask") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIMask>("UIMask");
    R::AddField(type, "MaskLayer", &UIMask::MaskLayer);
}

} // namespace Quern::UI
