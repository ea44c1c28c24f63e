#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "entity/ChannelMixingParam.h"
#include "entity/MaskMixingParam.h"

#include <array>
#include <string>

namespace BrixFramework {

// The editing form of a recolouring configuration, which the recolouring component works from.
class ChannelMixingConfig {
public:
    ChannelMixingConfig() = default;
    // From a stored record: matrices back from fixed point, the tint from bytes.
    explicit ChannelMixingConfig(const ChannelMixingParam& param);
    // A copy of another form; it does not count as made from a record.
    ChannelMixingConfig(const ChannelMixingConfig& other);
    ChannelMixingConfig& operator=(const ChannelMixingConfig&) = delete;

    // The stored record: the tint clamped to 0..1 and truncated to bytes, each matrix element times 1000
    // truncated toward zero and saturated to the 16-bit range.
    ChannelMixingParam ExportToRuntime() const;

    bool initFromParam = false;
    int ConfigId = 0;
    Engine::Color TintColor{1, 1, 1, 1};
    std::string Description;
    Engine::Ref<Engine::Texture> MaskAsset;
    std::string MaskAssetPath;
    Engine::Ref<Engine::Texture> BaseAsset;
    std::string BaseAssetPath;
    std::array<MaskMixingParam, MaxMaskIndex> MaskParams{};
};

} // namespace BrixFramework
