#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/canvas/Mask.h"
#include "render/effects/UIModelMask.h"

namespace Quern::UI {

// A stencil mask that also sets its mask layer's bit over its area. The unmask pass keeps that bit, so
// after the mask's children it still marks the area for the 3D renderers under a UIModelMask.
class UIMask : public Engine::Mask {
public:
    std::string_view TypeName() const override { return "UIMask"; }

    EMaskLayer MaskLayer = EMaskLayer::Layer0;

    Engine::Material& GetModifiedMaterial(Engine::Material& baseMaterial) override;

    Engine::Material* MaskMaterial() const { return m_MaskMaterial.Get(); }
    Engine::Material* UnmaskMaterial() const { return m_UnmaskMaterial.Get(); }

    static void RegisterFields();

protected:
    void OnDisable() override;

private:
    Engine::Ref<Engine::Material> m_MaskMaterial;
    Engine::Ref<Engine::Material> m_UnmaskMaterial;
};

} // namespace Quern::UI
