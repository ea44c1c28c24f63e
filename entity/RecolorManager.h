#pragma once

#include "engine/core/ResetRegistry.h"
#include "entity/ChannelMixingParam.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace BrixFramework {

// The recolouring configurations by id, read once per process from "Misc/RecolorData.json" ({"data":
// [records]}; a later record of an id replaces an earlier one). While the file is missing or empty every
// lookup tries to read it again.
class RecolorManager {
public:
    using RecolorData = std::map<int, ChannelMixingParam>;

    static constexpr std::string_view JsonSavePath = "Misc/RecolorData.json";

    // The single instance; creating it reads the data.
    static RecolorManager& Get();
    // The record of `configId`, or null; reads the data first while it is missing.
    const ChannelMixingParam* LoadItem(int configId);
    void EnsureAsset();
    void LoadAsset();
    // Parses the file's text; records with short arrays keep the defaults of the missing entries, extra
    // entries are ignored and values are held to their ranges. None for text that is not the format.
    static std::optional<RecolorData> Parse(std::string_view text);

    std::optional<RecolorData> asset;

    static void ResetForTests() { instance.reset(); }

private:
    static inline std::unique_ptr<RecolorManager> instance;
};

inline const bool recolorManagerResetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::RecolorManager", [] { RecolorManager::ResetForTests(); });

} // namespace BrixFramework
