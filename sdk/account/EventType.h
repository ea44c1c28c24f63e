/*
 * Tells apart the control events that handlers are registered for.
 */
#pragma once

#include <cstdint>

namespace RillSDK {

enum class EventType : std::int32_t { ON_CLICK = 0, ON_INPUT_CHANGE = 1 };

} // namespace RillSDK
