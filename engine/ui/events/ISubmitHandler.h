#pragma once

namespace Engine {

class PointerEventData;

// Told when the submit key is pressed while the object is selected.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(PointerEventData& eventData) = 0;
};

} // namespace Engine
