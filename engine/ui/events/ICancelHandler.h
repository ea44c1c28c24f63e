#pragma once

namespace Engine {

class PointerEventData;

// Told when the cancel key is pressed while the object is selected.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(PointerEventData& eventData) = 0;
};

} // namespace Engine
