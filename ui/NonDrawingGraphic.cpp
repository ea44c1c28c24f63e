/*
 * Registers the type and its two touch-related fields once and populates an empty mesh; the empty
 * dirty overrides in the class keep vertex and material changes from requesting a rebuild.
 */
#include "ui/NonDrawingGraphic.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace BrixFramework {

void NonDrawingGraphic::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("NonDrawingGraphic") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<NonDrawingGraphic>("NonDrawingGraphic");
    R::AddField(type, "raycastTarget", &NonDrawingGraphic::raycastTarget);
    R::AddField(type, "maskable", &NonDrawingGraphic::maskable);
}

void NonDrawingGraphic::OnPopulateMesh(Engine::VertexHelper& vh) {
    vh.Clear();
}

} // namespace BrixFramework
