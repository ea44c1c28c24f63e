#pragma once

#include <functional>

namespace BrixFramework {

// Receives the index of the day period that has begun.
using DayNightChangedEvent = std::function<void(int periodIndex)>;

} // namespace BrixFramework
