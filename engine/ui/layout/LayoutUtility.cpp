/*
 * Merges what the layout elements on one object report into a single size. Each query picks a
 * width or height getter by axis, where anything but 0 means height, and runs it through one
 * shared template that skips inactive components.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <algorithm>
#include <climits>

namespace Engine {

namespace {

template <class Select> float Property(const RectTransform& rect, Select select) {
    float value = 0;
    // Starting at INT_MIN lets the first usable answer in whatever its priority; with no usable
    // answer the result stays 0.
    int best = INT_MIN;
    rect.GetGameObject().ForEachComponent<ILayoutElement>([&](const ILayoutElement& element) {
        if (auto* c = dynamic_cast<const Component*>(&element); c != nullptr && !c->IsActiveAndEnabled()) {
            return;
        }
        const int priority = element.LayoutPriority();
        const float v = (element.*select)();
        // A negative size counts as no answer and leaves the priority bar alone: priority 1
        // reporting -1 and priority 0 reporting 30 give 30.
        if (priority < best || v < 0) {
            return;
        }
        if (priority > best) {
            value = v;
            best = priority;
        } else {
            value = std::max(value, v);
        }
    });
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, &ILayoutElement::MinWidth) : Property(rect, &ILayoutElement::MinHeight);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // The preferred size never falls below the minimum: minimum 50 and preferred 30 give 50.
    if (axis == 0) {
        return std::max(Property(rect, &ILayoutElement::MinWidth),
                        Property(rect, &ILayoutElement::PreferredWidth));
    }
    return std::max(Property(rect, &ILayoutElement::MinHeight),
                    Property(rect, &ILayoutElement::PreferredHeight));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, &ILayoutElement::FlexibleWidth)
                     : Property(rect, &ILayoutElement::FlexibleHeight);
}

} // namespace Engine
