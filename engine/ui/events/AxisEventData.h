#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/ui/events/MoveDirection.h"
#include "engine/ui/events/PointerEventData.h"

namespace Engine {

// A move event: the raw move vector and the direction it was read as.
class AxisEventData : public PointerEventData {
public:
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

} // namespace Engine
