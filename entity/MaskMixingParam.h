#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"

#include <array>

namespace BrixFramework {

// One mask region of the editing form: its mixing matrix and the preset colour pairs it was made from
// (kept for the editing tools; nothing at run time reads them).
struct MaskMixingParam {
    Engine::Matrix4x4 ParamMatrix = Engine::Matrix4x4::Identity();
    std::array<Engine::Color, 3> SrcPresetColors{Engine::Color{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::array<Engine::Color, 3> DstPresetColors{Engine::Color{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
};

} // namespace BrixFramework
