#pragma once

#include "engine/core/math/Color.h"

#include <string_view>

namespace BrixFramework {

// Recolours model parts from the recolouring table, for the scripts.
class RecolorHelper {
public:
    // The first node of the part takes `configId` (active or not); every other active node whose name ends
    // in a digit d takes configId x 10 + d when that exists, else configId; false for an unknown
    // configuration or a part without nodes.
    static bool ApplyRecoloration(int objUID, std::string_view partType, int configId);
    // Removes the recolouring from every node of the part at once.
    static void RemoveRecoloration(int objUID, std::string_view partType);
    // The configuration's tint, white for an unknown one.
    static Engine::Color GetConfigTintColor(int configId);
};

} // namespace BrixFramework
