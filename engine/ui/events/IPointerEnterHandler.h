#pragma once

namespace Engine {

class PointerEventData;

// Told when a pointer comes over the object or one below it.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

} // namespace Engine
