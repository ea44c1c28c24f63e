#pragma once

namespace Engine {

class PointerEventData;

// Told when the pointer dragging the object is released.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine
