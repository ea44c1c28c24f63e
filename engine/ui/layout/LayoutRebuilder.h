#pragma once

namespace Engine {

class RectTransform;

// Layout rebuilds: sizes are gathered children first, then rectangles are set parents first, width before
// height.
class LayoutRebuilder {
public:
    // Queues the layout root above `rect` (the top of the chain of layout groups) for the next update.
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace Engine
