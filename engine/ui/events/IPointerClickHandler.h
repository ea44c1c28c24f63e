#pragma once

namespace Engine {

class PointerEventData;

// Told when a pointer is pressed and released over the object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace Engine
