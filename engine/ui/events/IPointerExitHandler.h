#pragma once

namespace Engine {

class PointerEventData;

// Told when a pointer leaves the object and everything below it.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

} // namespace Engine
