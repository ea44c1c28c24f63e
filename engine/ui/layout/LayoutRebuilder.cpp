#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutGroup.h"
#include "engine/ui/layout/ILayoutSelfController.h"

#include <functional>

namespace Engine {

namespace {

template <class T> std::vector<T*> Live(const RectTransform& rect) {
    std::vector<T*> out;
    for (T* item : rect.GetGameObject().GetComponents<T>()) {
        if (auto* c = dynamic_cast<Component*>(item); c == nullptr || c->IsActiveAndEnabled()) {
            out.push_back(item);
        }
    }
    return out;
}

void Calculate(RectTransform& rect, const std::function<void(ILayoutElement&)>& action) {
    auto elements = Live<ILayoutElement>(rect);
    if (elements.empty() && rect.GetGameObject().GetComponent<ILayoutGroup>() == nullptr) {
        return;
    }
    for (RectTransform* child : rect.ChildRects()) {
        Calculate(*child, action);
    }
    for (ILayoutElement* e : elements) {
        action(*e);
    }
}

void Control(RectTransform& rect, const std::function<void(ILayoutController&)>& action) {
    auto controllers = Live<ILayoutController>(rect);
    if (controllers.empty()) {
        return;
    }
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c) != nullptr) {
            action(*c);
        }
    }
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c) == nullptr) {
            action(*c);
        }
    }
    for (RectTransform* child : rect.ChildRects()) {
        Control(*child, action);
    }
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    while (RectTransform* parent = root->ParentRect()) {
        if (Live<ILayoutGroup>(*parent).empty()) {
            break;
        }
        root = parent;
    }
    if (root == &rect && Live<ILayoutController>(rect).empty()) {
        return;
    }
    CanvasUpdateRegistry::RegisterLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

} // namespace Engine
