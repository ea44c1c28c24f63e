#pragma once

#include <string_view>

// Channel ids found under "channel_id" in the platform data.
struct ChannelID {
    static constexpr std::string_view KELP = "kelp";
    static constexpr std::string_view TALLREED = "tallreed";
    static constexpr std::string_view TALLREED_MC = "tallreedmc";
};
