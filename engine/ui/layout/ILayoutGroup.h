#pragma once

#include "engine/ui/layout/ILayoutController.h"

namespace Engine {

// A layout controller that sets its children's rectangles.
class ILayoutGroup : public ILayoutController {};

} // namespace Engine
