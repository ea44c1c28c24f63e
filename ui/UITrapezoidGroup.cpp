/*
 * Drives the trapezoids below it from one set of scales. OnEnable collects them with their
 * graphics and takes a snapshot of the three values; Update then compares the values with the
 * snapshot each frame and pushes them down only on a difference. Trapezoids added later are not
 * known until the next enable.
 */
#include "ui/UITrapezoidGroup.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "ui/UITrapezoid.h"

namespace Quern::UI {

void UITrapezoidGroup::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UITrapezoidGroup") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UITrapezoidGroup>("UITrapezoidGroup");
    R::AddField(type, "TopScale", &UITrapezoidGroup::TopScale);
    R::AddField(type, "BottomScale", &UITrapezoidGroup::BottomScale);
    R::AddField(type, "HeightScale", &UITrapezoidGroup::HeightScale);
}

void UITrapezoidGroup::OnEnable() {
    // With the snapshot equal to the values, the first Update pushes nothing and each child keeps
    // its own scales until a value changes.
    _TopScale = TopScale;
    _BottomScale = BottomScale;
    _HeightScale = HeightScale;
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    // Rebuilt from scratch, so enabling again adds no duplicates.
    trapezoids.clear();
    trapezoidGraphics.clear();
    for (UITrapezoid* t : GetGameObject().GetComponentsInChildren<UITrapezoid>(true)) {
        t->ViewRT = rect;
        trapezoids.emplace_back(t);
        // Stored even when there is no graphic, so that both lists share the same index.
        trapezoidGraphics.emplace_back(t->GetGameObject().GetComponent<Engine::Graphic>());
    }
}

void UITrapezoidGroup::OnDisable() {
    for (const auto& t : trapezoids) {
        // Children destroyed since OnEnable are skipped.
        if (UITrapezoid* trapezoid = t.Get()) {
            trapezoid->SetEnabled(false);
        }
    }
}

void UITrapezoidGroup::Update() {
    UpdateChildren();
}

void UITrapezoidGroup::UpdateChildren() {
    // Exact comparison is enough, as the snapshot is a plain copy: setting TopScale from 1 to 0.8
    // causes one push, and the next frame matches again.
    if (TopScale == _TopScale && BottomScale == _BottomScale && HeightScale == _HeightScale) {
        return;
    }
    _TopScale = TopScale;
    _BottomScale = BottomScale;
    _HeightScale = HeightScale;
    auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr || rect->GetRect().width < 1 || rect->GetRect().height < 1) {
        return;
    }
    for (size_t i = 0; i < trapezoids.size(); ++i) {
        UITrapezoid* t = trapezoids[i].Get();
        if (t == nullptr) {
            continue;
        }
        t->SetEnabled(true);
        // Set on every push, because a trapezoid clears its ViewRT when disabled.
        t->ViewRT = rect;
        t->TopScale = TopScale;
        t->BottomScale = BottomScale;
        t->HeightScale = HeightScale;
        if (Engine::Graphic* g = trapezoidGraphics[i].Get()) {
            // Writing the fields does not rebuild a mesh by itself, so the graphic has to be
            // marked.
            g->SetVerticesDirty();
        }
    }
}

} // namespace Quern::UI
