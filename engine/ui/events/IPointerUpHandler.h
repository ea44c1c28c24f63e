#pragma once

namespace Engine {

class PointerEventData;

// Told when the pointer pressed on the object is released, wherever it is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace Engine
