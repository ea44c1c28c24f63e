#pragma once

namespace Engine {

class PointerEventData;

// Called once a frame while the object is selected, before move and submit events; a handler that uses
// the event (PointerEventData::Use) keeps this frame's move and submit events from being sent.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(PointerEventData& eventData) = 0;
};

} // namespace Engine
