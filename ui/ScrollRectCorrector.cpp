/*
 * After a drag ends, slides the scroll content so that an item lines up with the start edge. Awake
 * caches the content's rect and layout group, OnEndDrag picks the axis, and Snap chooses the item
 * and starts the tween.
 */
#include "ui/ScrollRectCorrector.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Transform.h"
#include "kits/Tween.h"

using namespace Engine;

void ScrollRectCorrector::Awake() {
    if (GameObject* go = content.Get()) {
        contentRectTf = go->GetComponent<RectTransform>();
        layoutGroup = go->GetComponent<LayoutGroup>();
    }
}

void ScrollRectCorrector::OnEndDrag(PointerEventData& /*eventData*/) {
    ScrollRect* scroll = scorllRect.Get();
    if (scroll == nullptr || !contentRectTf || contentRectTf->GetTransform().ChildCount() == 0) {
        return;
    }
    // With both directions enabled, the vertical axis wins.
    Snap(scroll->vertical ? 1 : 0);
}

// Vertically the content's y grows as it scrolls and children go down from its top; a left-to-right list
// mirrors both, so along x the signs flip.
void ScrollRectCorrector::Snap(int axis) {
    const float sign = axis == 1 ? 1.0f : -1.0f;
    Transform& t = contentRectTf->GetTransform();
    currentValue = sign * (axis == 1 ? t.LocalPosition().y : t.LocalPosition().x);
    float lead = 0;
    if (LayoutGroup* group = layoutGroup.Get()) {
        const Rect rect = contentRectTf->GetRect();
        const float length = axis == 1 ? rect.height - static_cast<float>(group->padding.bottom)
                                       : rect.width - static_cast<float>(group->padding.right);
        // Scrolled past the last item: leave the motion alone.
        if (currentValue > length) {
            return;
        }
        lead = static_cast<float>(axis == 1 ? group->padding.top : group->padding.left);
    }
    // Leftover inertia would pull against the tween started below.
    scorllRect->StopMovement();
    auto offsetOf = [&](const Transform& child) {
        return -sign * (axis == 1 ? child.LocalPosition().y : child.LocalPosition().x);
    };
    // The last child is the fallback when no middle lies past the edge; OnEndDrag has made sure
    // that there is one.
    const Transform* chosen = &t.GetChild(t.ChildCount() - 1);
    for (int i = 0; i < t.ChildCount(); ++i) {
        const Transform& child = t.GetChild(i);
        const RectTransform* rect = child.GetGameObject().GetComponent<RectTransform>();
        const float size = rect == nullptr ? 0 : axis == 1 ? rect->GetRect().height : rect->GetRect().width;
        // With a top padding of 10 and items 100 high at offsets 10, 110 and 210, a content y of
        // 70 gives 80. That is past the first middle at 60 but before the second at 160, so the
        // target is 110 - 10 = 100.
        if (lead + currentValue < offsetOf(child) + size * 0.5f) {
            chosen = &child;
            break;
        }
    }
    formalValue = sign * (offsetOf(*chosen) - lead);
    Kits::Tween::LocalMoveAxis(t, axis, formalValue, 0.2f);
}

void ScrollRectCorrector::RegisterFields() {
    using R = ComponentFieldRegistry;
    if (R::Find("ScrollRectCorrector") == nullptr) {
        R::Type& t = R::RegisterType<ScrollRectCorrector>("ScrollRectCorrector");
        R::AddReference(t, "content", &ScrollRectCorrector::content);
        R::AddReference(t, "scorllRect", &ScrollRectCorrector::scorllRect);
    }
}
