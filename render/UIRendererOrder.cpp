/*
 * Applies one sorting order, the sum of base and own order, to the renderers found on the object
 * when it wakes. Awake collects them once, so a renderer added later is not covered. Both setters
 * end in SetOrder, which does the writing.
 */
#include "render/UIRendererOrder.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Quern::UI {

void UIRendererOrder::Awake() {
    for (Engine::Renderer* r : GetGameObject().GetComponents<Engine::Renderer>()) {
        _renderers.emplace_back(r);
    }
    SetOrder(order);
}

void UIRendererOrder::SetOrder(int value) {
    order = value;
    for (auto& ref : _renderers) {
        Engine::Renderer* r = ref.Get();
        // With order 500 and baseOrder 20 a renderer gets 520; one already at 520 is left
        // untouched.
        if (r != nullptr && r->sortingOrder != order + baseOrder) {
            r->sortingLayerName = "Default";
            r->sortingLayerID = 0;
            r->sortingOrder = order + baseOrder;
        }
    }
}

void UIRendererOrder::SetBaseOrder(int value) {
    baseOrder = value;
    SetOrder(order);
}

void UIRendererOrder::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIRendererOrder") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIRendererOrder>("UIRendererOrder");
    R::AddField(type, "order", &UIRendererOrder::order);
}

} // namespace Quern::UI
