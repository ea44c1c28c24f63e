#pragma once

namespace Engine {

class PointerEventData;

// Told when the object stops being the selected object.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& eventData) = 0;
};

} // namespace Engine
