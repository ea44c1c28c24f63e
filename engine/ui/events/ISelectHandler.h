#pragma once

namespace Engine {

class PointerEventData;

// Told when the object becomes the event system's selected object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData& eventData) = 0;
};

} // namespace Engine
