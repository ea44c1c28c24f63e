#pragma once

namespace Engine {

// Implemented by components that set rectangles during the layout rebuild, width first, then height.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

} // namespace Engine
