#pragma once

namespace Engine {

class Transform;

// Stencil bookkeeping for masks.
class MaskUtilities {
public:
    // The nearest override-sorting canvas above (or at) `start`, else the topmost canvas; null without one.
    static Transform* FindRootSortOverrideCanvas(const Transform& start);
    // Enabled masks strictly above `transform`, counted up to and including `stopAfter`.
    static int GetStencilDepth(const Transform& transform, const Transform* stopAfter);
};

} // namespace Engine
