#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/ICanvasRaycastFilter.h"
#include "engine/ui/canvas/IMaterialModifier.h"

namespace Engine {

class Graphic;

// Limits the graphics below it to the shape of the graphic on its object, through the stencil buffer;
// pointers outside its rectangle reach nothing below it. Its graphic's pop material (drawn after the
// graphics below) gives the stencil back as the enclosing masks left it.
class Mask : public Behaviour, public IMaterialModifier, public ICanvasRaycastFilter {
public:
    std::string_view TypeName() const override { return "Mask"; }

    bool ShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value);
    Graphic* GetGraphic() const;
    // Enabled, on an active object, with a graphic to mask with.
    bool MaskEnabled() const;
    // Masks enclosing this one, up to the nearest override-sorting canvas.
    int StencilDepth() const;

    Material& GetModifiedMaterial(Material& baseMaterial) override;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

protected:
    void OnEnable() override { MarkGraphics(); }
    void OnDisable() override;

private:
    // Graphics below pick up the change in stencil depth on their next rebuild.
    void MarkGraphics();

    bool showMaskGraphic = true;
    Ref<Material> maskMaterial;
    Ref<Material> unmaskMaterial;
};

} // namespace Engine
