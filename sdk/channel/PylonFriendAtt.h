#pragma once

#include <string_view>

// Friend attributes of the channel SDK.
struct PylonFriendAtt {
    static constexpr std::string_view INTIMACY = "friend_intimacy";
    static constexpr std::string_view NEXUS_ID = "nexus_id";
    static constexpr std::string_view NEXUS_NAME = "nexus_name";
};
