#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace BrixFramework {

// The number of mask regions, each with its own mixing matrix.
inline constexpr int MaxMaskIndex = 8;

// One recolouring configuration as stored: the eight 4x4 mixing matrices column after column in fixed
// point (element x 1000), the mask and base texture paths and a tint colour in bytes.
struct ChannelMixingParam {
    ChannelMixingParam();

    int ConfigId = 0;
    std::string MaskPath;
    std::string BasePath;
    std::array<std::uint8_t, 4> TintBytes{255, 255, 255, 255};
    std::array<std::int16_t, MaxMaskIndex * 16> ParamArray{};
};

inline ChannelMixingParam::ChannelMixingParam() {
    for (int i = 0; i < MaxMaskIndex; ++i) {
        for (int d = 0; d < 4; ++d) {
            ParamArray[static_cast<size_t>(16 * i + d * 5)] = 1000;
        }
    }
}

} // namespace BrixFramework
