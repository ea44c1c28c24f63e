/*
 * Passes the object's rectangle to the rebuilder, which climbs from it to find the layout root.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

void LayoutElement::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(GetGameObject()));
}

} // namespace Engine
