#pragma once

#include "engine/ui/ILayoutController.h"

namespace Engine {

// A layout controller that sets its children's rectangles.
class ILayoutGroup : public ILayoutController {};

} // namespace Engine
