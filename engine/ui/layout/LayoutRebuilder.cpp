/*
 * Picks which rectangle to rebuild and runs the rebuild over its tree. Marking climbs through
 * parents for as long as they hold live groups and registers the last one reached. The rebuild
 * calculates widths, sets them, then calculates and sets heights; calculation goes children first,
 * setting goes parents first.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutGroup.h"
#include "engine/ui/layout/ILayoutSelfController.h"

namespace Engine {

namespace {

// Calls `f` for each component of type T on the rectangle's object that is active and enabled (or no
// component at all); gathers nothing, so a rebuild allocates nothing.
template <class T, class F> void ForEachLive(const RectTransform& rect, F&& f) {
    rect.GetGameObject().ForEachComponent<T>([&f](T& item) {
        // T may be an interface unrelated to Component, so a cross-cast is needed to reach the
        // enabled state.
        if (auto* c = dynamic_cast<Component*>(&item); c == nullptr || c->IsActiveAndEnabled()) {
            f(item);
        }
    });
}

template <class T> bool AnyLive(const RectTransform& rect) {
    bool any = false;
    ForEachLive<T>(rect, [&any](T&) { any = true; });
    return any;
}

template <class Action> void Calculate(RectTransform& rect, const Action& action) {
    // A rectangle with no live element and no group ends the descent; a disabled group still lets
    // its children be calculated.
    if (!AnyLive<ILayoutElement>(rect) && rect.GetGameObject().GetComponent<ILayoutGroup>() == nullptr) {
        return;
    }
    // Children go first because a group's totals are built from their sizes.
    rect.ForEachChildRect([&action](RectTransform& child) { Calculate(child, action); });
    ForEachLive<ILayoutElement>(rect, action);
}

template <class Action> void Control(RectTransform& rect, const Action& action) {
    if (!AnyLive<ILayoutController>(rect)) {
        return;
    }
    // Self controllers (size fitters) first, then the groups that place the children.
    for (const bool self : {true, false}) {
        ForEachLive<ILayoutController>(rect, [&action, self](ILayoutController& c) {
            if ((dynamic_cast<ILayoutSelfController*>(&c) != nullptr) == self) {
                action(c);
            }
        });
    }
    // Children come last, so their controllers see the size this level gave them.
    rect.ForEachChildRect([&action](RectTransform& child) { Control(child, action); });
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    while (RectTransform* parent = root->ParentRect()) {
        if (!AnyLive<ILayoutGroup>(*parent)) {
            break;
        }
        root = parent;
    }
    // With no parent group and no live controller of its own, a rebuild would set nothing.
    if (root == &rect && !AnyLive<ILayoutController>(rect)) {
        return;
    }
    CanvasUpdateRegistry::RegisterLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    // Heights wait for the applied widths, which can decide them, as with a flexible grid's row
    // count.
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

} // namespace Engine
