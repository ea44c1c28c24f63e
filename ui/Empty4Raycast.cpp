/*
 * Registers the type and its two touch-related fields once, and clears the mesh at each populate
 * so that there is no geometry to render.
 */
#include "ui/Empty4Raycast.h"

#include "engine/assets/ComponentFieldRegistry.h"

void Empty4Raycast::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("Empty4Raycast") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<Empty4Raycast>("Empty4Raycast");
    R::AddField(type, "raycastTarget", &Empty4Raycast::raycastTarget);
    R::AddField(type, "maskable", &Empty4Raycast::maskable);
}

void Empty4Raycast::OnPopulateMesh(Engine::VertexHelper& vh) {
    vh.Clear();
}
