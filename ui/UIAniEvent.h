#pragma once

#include "engine/ui/events/UIEvent.h"

#include <string>

namespace Quern::UI {

// An animation widget's event, raised with a state name.
class UIAniEvent : public Engine::UIEvent<std::string> {};

} // namespace Quern::UI
