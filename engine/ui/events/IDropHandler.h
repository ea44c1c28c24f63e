#pragma once

namespace Engine {

class PointerEventData;

// Told when a drag ends over the object.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

} // namespace Engine
