#pragma once

#include "engine/core/Ref.h"

namespace Engine {

class Selectable;

// How a selectable hands the selection on when a move event arrives: to the nearest selectable in the
// move's direction on the allowed axes, or to the targets named for each direction.
struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
};

} // namespace Engine
