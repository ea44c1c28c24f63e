#pragma once

#include "engine/core/Event.h"

namespace Engine {

class Component;
class Graphic;
class ICanvasElement;
class RectTransform;

// The canvas update cycle, once a frame after the late updates: the canvases' will-render event, root
// canvas rectangles and scalers, then
// the layout roots marked for rebuild, parents first, with the canvas elements queued for layout; then the
// graphics marked dirty, with the canvas elements queued for graphics.
class CanvasUpdateRegistry {
public:
    static void RegisterLayoutRoot(RectTransform& root);
    static void RegisterGraphicForRebuild(Graphic& graphic);
    // A component that is also a canvas element, rebuilt at the layout stages or the render stages of the
    // next update. False when it is already queued or the queue is being processed.
    static bool RegisterCanvasElementForLayoutRebuild(Component& element);
    static bool RegisterCanvasElementForGraphicRebuild(Component& element);
    static void UnRegisterCanvasElementForRebuild(Component& element);
    static bool IsRebuildingLayout() { return rebuildingLayout; }
    static bool IsRebuildingGraphics() { return rebuildingGraphics; }
    static void PerformUpdate();
    // Puts the cycle in the player loop, unless it is there already.
    static void EnsureScheduled();

    // Raised after layout, before the graphics are rebuilt, for elements that take part in the cycle.
    static Event<>& LayoutComplete();
    // Raised after the graphics are rebuilt.
    static Event<>& GraphicUpdateComplete();

private:
    static inline bool rebuildingLayout = false;
    static inline bool rebuildingGraphics = false;
};

} // namespace Engine
