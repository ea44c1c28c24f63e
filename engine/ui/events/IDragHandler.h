#pragma once

namespace Engine {

class PointerEventData;

// Told on each move of a pointer dragging the object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine
