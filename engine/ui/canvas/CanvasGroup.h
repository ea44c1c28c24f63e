#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/canvas/ICanvasRaycastFilter.h"

namespace Engine {

// Settings for a whole UI subtree: whether its graphics catch the pointer, alpha and interactivity.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    std::string_view TypeName() const override { return "CanvasGroup"; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above this one from applying to the subtree.
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vector2, const Camera*) const override { return blocksRaycasts; }
};

} // namespace Engine
