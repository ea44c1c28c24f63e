/*
 * Reshapes a graphic's vertices into a trapezoid each time its mesh is built. ModifyMesh takes the
 * reference rectangle from ViewRT, brings it into this object's local space and moves every vertex
 * by its height within it. Enabling and disabling only mark the graphic dirty; the change shows at
 * the next mesh build.
 */
#include "ui/UITrapezoid.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/VertexHelper.h"

#include <algorithm>

namespace Quern::UI {

void UITrapezoid::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UITrapezoid") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UITrapezoid>("UITrapezoid");
    R::AddField(type, "TopScale", &UITrapezoid::TopScale);
    R::AddField(type, "BottomScale", &UITrapezoid::BottomScale);
    R::AddField(type, "HeightScale", &UITrapezoid::HeightScale);
    R::AddReference(type, "ViewRT", &UITrapezoid::ViewRT);
}

void UITrapezoid::OnEnable() {
    SetGraphicDirty();
}

void UITrapezoid::OnDisable() {
    // Drops the reference, so whoever enables this again must set ViewRT anew or the mesh stays as
    // it is.
    ViewRT = nullptr;
    SetGraphicDirty();
}

void UITrapezoid::SetGraphicDirty() {
    if (auto* graphic = GetGameObject().GetComponent<Engine::Graphic>()) {
        graphic->SetVerticesDirty();
    }
}

void UITrapezoid::ModifyMesh(Engine::VertexHelper& vh) {
    Engine::RectTransform* view = ViewRT.Get();
    auto* own = GetGameObject().GetComponent<Engine::RectTransform>();
    // Without a live reference the vertices are left untouched.
    if (!IsActiveAndEnabled() || view == nullptr || own == nullptr) {
        return;
    }
    const Engine::Rect r = view->GetRect();
    Engine::Vector3 b{r.x, r.y, 0};
    Engine::Vector3 t{r.XMax(), r.YMax(), 0};
    // The corners are in the reference's space and the vertices in this object's, so they are
    // converted through world space unless both are the same.
    if (view != own) {
        const Engine::Transform& from = view->GetTransform();
        const Engine::Transform& to = GetTransform();
        b = to.InverseTransformPoint(from.TransformPoint(b));
        t = to.InverseTransformPoint(from.TransformPoint(t));
    }
    const float cx = (b.x + t.x) / 2;
    for (int i = 0; i < vh.CurrentVertCount(); ++i) {
        Engine::UIVertex v = vh.PopulateUIVertex(i);
        // 0 on the top edge, 1 on the bottom edge; a reference without height counts as its top edge.
        const float u = b.y != t.y ? std::clamp((v.position.y - t.y) / (b.y - t.y), 0.0f, 1.0f) : 0.0f;
        // With edges at y 100 and 0, TopScale 0.5 and BottomScale 1, a vertex at y 75 has u 0.25
        // and s 0.625, so one 40 from the centre moves to 25. The floor of 0 keeps negative scales
        // from mirroring the shape.
        const float s = std::max(0.0f, TopScale + (BottomScale - TopScale) * u);
        v.position.x = cx + (v.position.x - cx) * s;
        // Done last, because u must come from the unscaled height.
        v.position.y = b.y + (v.position.y - b.y) * HeightScale;
        vh.SetUIVertex(v, i);
    }
}

} // namespace Quern::UI
