/*
 * Holds the milestone texts as constants. Game passes equal literals of its own to
 * PylonSDK::LogKeyEvent for headcode_finish, patch_finish and lua_bind_finish, so a spelling
 * changed here does not reach those calls.
 */
#pragma once

#include <string_view>

// Start-up milestones reported to the channel SDK.
struct PylonKeyEvent {
    static constexpr std::string_view START_UP = "start_up";
    static constexpr std::string_view HEADCODE_FINISH = "headcode_finish";
    static constexpr std::string_view PATCH_VERSION_FINISH = "patch_version_finish";
    static constexpr std::string_view PATCH_FINISH = "patch_finish";
    static constexpr std::string_view LUA_BIND_FINISH = "lua_bind_finish";
    static constexpr std::string_view LOGIN_ACCOUNT_FINISH = "login_account_finish";
    static constexpr std::string_view LOGIN_ROLE_FINISH = "login_role_finish";
};
