#pragma once

#include "sdk/account/EventType.h"

#include <compare>
#include <string>

namespace RillSDK {

// Key of a keyed handler: event kind and control path, compared by value.
struct EventSource {
    EventType type;
    std::string name;

    auto operator<=>(const EventSource&) const = default;
};

} // namespace RillSDK
