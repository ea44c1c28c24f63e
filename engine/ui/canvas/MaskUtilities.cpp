/*
 * Walks up the parents to find where a stencil numbering starts and how many masks lie between
 * there and an object; callers pass the first result as the limit of the second.
 */
#include "engine/ui/canvas/MaskUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Mask.h"

namespace Engine {

Transform* MaskUtilities::FindRootSortOverrideCanvas(const Transform& start) {
    Transform* found = nullptr;
    // Later canvases overwrite `found`, so without an override-sorting one the topmost active
    // canvas remains.
    for (const Transform* t = &start; t != nullptr; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
            found = const_cast<Transform*>(t);
            if (c->overrideSorting) {
                break;
            }
        }
    }
    return found;
}

int MaskUtilities::GetStencilDepth(const Transform& transform, const Transform* stopAfter) {
    int depth = 0;
    // The loop starts at the parent, so it would miss a limit equal to the object and count masks
    // beyond it.
    if (&transform == stopAfter) {
        return depth;
    }
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        for (Mask* m : t->GetGameObject().GetComponents<Mask>()) {
            if (m->MaskEnabled()) {
                ++depth;
                // Several masks on one object add a single level.
                break;
            }
        }
        if (t == stopAfter) {
            break;
        }
    }
    return depth;
}

} // namespace Engine
