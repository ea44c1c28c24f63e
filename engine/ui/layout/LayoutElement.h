#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine {

// Sizes set by hand for layout; -1 leaves a size to the other elements on the object.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    std::string_view TypeName() const override { return "LayoutElement"; }

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    // Queues the layout this element feeds; call after changing the sizes.
    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
};

} // namespace Engine
