#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/IMeshModifier.h"

namespace Engine {
class RectTransform;
}

namespace Quern::UI {

// Bends its graphic's rectangle into a trapezoid measured against `ViewRT`: x is squeezed towards the
// reference's centre line by a factor running from `TopScale` on its top edge to `BottomScale` on its
// bottom edge, and heights above its bottom edge are multiplied by `HeightScale`.
class UITrapezoid : public Engine::Behaviour, public Engine::IMeshModifier {
public:
    std::string_view TypeName() const override { return "UITrapezoid"; }
    static void RegisterFields();

    float TopScale = 1;
    float BottomScale = 1;
    float HeightScale = 1;
    Engine::Ref<Engine::RectTransform> ViewRT;

    void ModifyMesh(Engine::VertexHelper& vh) override;
    // Marks the graphic on this object for a mesh rebuild.
    void SetGraphicDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Quern::UI
