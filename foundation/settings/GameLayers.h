#pragma once

namespace Quern {

// The game's layer names, as its engine project settings give them.
class GameLayers {
public:
    static void Apply();
};

} // namespace Quern
