/*
 * Asks the layout rebuilder to redo the layout for this element's own rect transform.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutElement::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(GetGameObject()));
}

} // namespace Engine
