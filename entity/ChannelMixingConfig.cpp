/*
 * Converts a recolouring configuration between its working form, with float colours and matrices,
 * and the compact runtime form, with bytes and 16-bit integers. The constructor from a
 * ChannelMixingParam and ExportToRuntime mirror each other in scale and in array order, so a
 * change to one side needs the same change in the other.
 */
#include "entity/ChannelMixingConfig.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework {

namespace {

// Entry k of a matrix: row k mod 4, column k div 4.
float& Element(Engine::Matrix4x4& m, int k) {
    return m.m[static_cast<size_t>(k % 4)][static_cast<size_t>(k / 4)];
}

} // namespace

ChannelMixingConfig::ChannelMixingConfig(const ChannelMixingParam& param)
    : initFromParam(true), ConfigId(param.ConfigId), MaskAssetPath(param.MaskPath),
      BaseAssetPath(param.BasePath) {
    TintColor = {param.TintBytes[0] / 255.0f, param.TintBytes[1] / 255.0f, param.TintBytes[2] / 255.0f,
                 param.TintBytes[3] / 255.0f};
    for (int i = 0; i < MaxMaskIndex; ++i) {
        for (int k = 0; k < 16; ++k) {
            // Each region owns 16 successive numbers in thousandths: region 2, entry 5 is number
            // 37, and 1500 there becomes 1.5 in row 1, column 1.
            Element(MaskParams[static_cast<size_t>(i)].ParamMatrix, k) =
                static_cast<float>(param.ParamArray[static_cast<size_t>(16 * i + k)]) / 1000.0f;
        }
    }
}

ChannelMixingConfig::ChannelMixingConfig(const ChannelMixingConfig& other)
    : ConfigId(other.ConfigId), TintColor(other.TintColor), Description(other.Description),
      MaskAsset(other.MaskAsset), MaskAssetPath(other.MaskAssetPath), BaseAsset(other.BaseAsset),
      BaseAssetPath(other.BaseAssetPath), MaskParams(other.MaskParams) {}

ChannelMixingParam ChannelMixingConfig::ExportToRuntime() const {
    ChannelMixingParam out;
    out.ConfigId = ConfigId;
    out.MaskPath = MaskAssetPath;
    out.BasePath = BaseAssetPath;
    const float tint[4] = {TintColor.r, TintColor.g, TintColor.b, TintColor.a};
    for (size_t c = 0; c < 4; ++c) {
        // The cast drops the fraction, so 0.5 becomes 127; clamping first keeps the product in
        // byte range.
        out.TintBytes[c] = static_cast<std::uint8_t>(std::clamp(tint[c], 0.0f, 1.0f) * 255.0f);
    }
    for (int i = 0; i < MaxMaskIndex; ++i) {
        Engine::Matrix4x4 m = MaskParams[static_cast<size_t>(i)].ParamMatrix;
        for (int k = 0; k < 16; ++k) {
            const float v = std::trunc(Element(m, k) * 1000.0f);
            // An entry can reach at most 32.767: 40 becomes 40000, which is stored as 32767.
            out.ParamArray[static_cast<size_t>(16 * i + k)] =
                static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
    }
    return out;
}

} // namespace BrixFramework
