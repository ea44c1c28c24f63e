#pragma once

#include "engine/ui/events/AxisEventData.h"

namespace Engine {

// Told of move events (arrow keys) while the object is selected.
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& eventData) = 0;

    // Entry for event delivery, which passes the base record; move events are always sent as axis data.
    void OnMoveEvent(PointerEventData& eventData) { OnMove(static_cast<AxisEventData&>(eventData)); }
};

} // namespace Engine
