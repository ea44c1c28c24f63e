/*
 * Turns the graphic on the mask's object into a stencil writer. While that graphic rebuilds its
 * material, it calls GetModifiedMaterial, which returns a variant that sets this mask's stencil
 * bit and hands the graphic a pop material that clears it again. The bit comes from the nesting
 * depth, so enabling or disabling a mask marks the graphics below for a new material. Both
 * variants are uses of the stencil cache, held until replaced or until the mask is disabled.
 */
#include "engine/ui/canvas/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/MaskUtilities.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/StencilMaterial.h"

namespace Engine {

namespace {

// The stencil buffer has eight bits.
constexpr int kMaxStencilDepth = 8;

} // namespace

Graphic* Mask::GetGraphic() const {
    return GetGameObject().GetComponent<Graphic>();
}

// MaskUtilities counts depth with this test, so a mask whose graphic is missing or disabled takes
// up no stencil bit.
bool Mask::MaskEnabled() const {
    Graphic* g = GetGraphic();
    return IsActiveAndEnabled() && g != nullptr && g->IsActiveAndEnabled();
}

void Mask::SetShowMaskGraphic(bool value) {
    showMaskGraphic = value;
    if (Graphic* g = GetGraphic()) {
        // Showing or hiding changes the colour writes of this graphic alone; the stencil bits
        // stay, so graphics below need no rebuild.
        g->SetMaterialDirty();
    }
}

int Mask::StencilDepth() const {
    return MaskUtilities::GetStencilDepth(GetTransform(),
                                          MaskUtilities::FindRootSortOverrideCanvas(GetTransform()));
}

Material& Mask::GetModifiedMaterial(Material& baseMaterial) {
    if (!MaskEnabled()) {
        return baseMaterial;
    }
    int depth = StencilDepth();
    // Depth counts from 0, so depths 0 to 7 use the eight bits, and at depth 8 the bit would be
    // 256. Such a mask writes no stencil and therefore needs no pop.
    if (depth >= kMaxStencilDepth) {
        Log::Warning("Mask nested too deep for the stencil buffer: " + GetGameObject().Name());
        if (Graphic* g = GetGraphic()) {
            g->SetPopMaterialCount(0);
        }
        return baseMaterial;
    }
    // At depth 2 the bit is 4. The mask draws where the low bits equal 3 and writes 7; the pop
    // tests the same low bits and writes 3 back, clearing the 4. At depth 0 there is nothing to
    // test, hence the Always cases.
    int bit = 1 << depth;
    // With no colour channels written the mask graphic is invisible but still marks the stencil.
    int colorMask = showMaskGraphic ? StencilMaterial::kColorWriteAll : 0;
    Material& next =
        bit == 1 ? StencilMaterial::Add(baseMaterial, 1, StencilMaterial::Op::Replace,
                                        StencilMaterial::Compare::Always, colorMask)
                 : StencilMaterial::Add(baseMaterial, bit | (bit - 1), StencilMaterial::Op::Replace,
                                        StencilMaterial::Compare::Equal, colorMask, bit - 1, bit | (bit - 1));
    // The pop clears this mask's bit where it set it.
    Material& unmask =
        bit == 1 ? StencilMaterial::Add(baseMaterial, 1, StencilMaterial::Op::Zero,
                                        StencilMaterial::Compare::Always, 0)
                 : StencilMaterial::Add(baseMaterial, bit - 1, StencilMaterial::Op::Replace,
                                        StencilMaterial::Compare::Equal, 0, bit - 1, bit | (bit - 1));
    // The old uses go back after the new ones are taken, so a variant that is still wanted is not
    // dropped in between.
    StencilMaterial::Remove(maskMaterial.Get());
    StencilMaterial::Remove(unmaskMaterial.Get());
    maskMaterial = &next;
    unmaskMaterial = &unmask;
    if (Graphic* g = GetGraphic()) {
        g->SetPopMaterialCount(1);
        g->SetPopMaterial(&unmask, 0);
    }
    return next;
}

// Tests the rectangle, not the drawn shape, and does not need a graphic. A disabled mask lets the
// point through.
bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) {
        return true;
    }
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Of(GetGameObject()), screenPoint,
                                                              eventCamera);
}

void Mask::OnDisable() {
    StencilMaterial::Remove(maskMaterial.Get());
    StencilMaterial::Remove(unmaskMaterial.Get());
    maskMaterial = nullptr;
    unmaskMaterial = nullptr;
    if (Graphic* g = GetGraphic()) {
        // Without this the graphic would keep its pop material after the mask stopped setting the
        // bit.
        g->SetPopMaterialCount(0);
    }
    MarkGraphics();
}

void Mask::MarkGraphics() {
    for (Graphic* g : GetGameObject().GetComponentsInChildren<Graphic>(true)) {
        // Graphics of nested masks are among these, and their bit moves when the depth changes.
        g->SetMaterialDirty();
    }
}

} // namespace Engine
