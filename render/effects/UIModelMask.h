#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// Stencil bit numbers of the UI mask layers.
enum class EMaskLayer { Layer0 = 7, Layer1 = 6, Layer2 = 5 };

// While enabled, the renderers below it draw only where the mask layer's stencil bit is set.
class UIModelMask : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIModelMask"; }

    EMaskLayer MaskLayer = EMaskLayer::Layer0;

    void Apply();
    void Revert();

    static void RegisterFields();

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Revert(); }

private:
    void SetStencil(int ref, int comp, int readWriteMask);
};

} // namespace Quern::UI
