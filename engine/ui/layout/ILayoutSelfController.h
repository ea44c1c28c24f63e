#pragma once

#include "engine/ui/layout/ILayoutController.h"

namespace Engine {

// A layout controller that sets its own object's rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

} // namespace Engine
