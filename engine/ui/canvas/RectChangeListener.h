#pragma once

namespace Engine {

// Implemented by components that follow the size of their object's rectangle.
class RectChangeListener {
public:
    virtual ~RectChangeListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

} // namespace Engine
