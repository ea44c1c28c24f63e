#pragma once

namespace Engine {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// Implemented by components that take part in the canvas update cycle on their own terms: rebuilt at each
// stage they were registered for, then told when layout and graphics are done.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate stage) = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
};

} // namespace Engine
