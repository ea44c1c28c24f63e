#pragma once

#include "engine/ui/events/UIEvent.h"

namespace Quern::UI {

// Raised when a button has been held long enough.
class ButtonHoldClickedEvent : public Engine::UIEvent<> {};

} // namespace Quern::UI
