#pragma once

namespace Engine {

class PointerEventData;

// Told when the scroll wheel moves over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace Engine
