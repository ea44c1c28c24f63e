#pragma once

#include <string_view>

// Fixed texts shared with the channel SDK.
struct PylonDefine {
    static constexpr std::string_view PYLON_SDK_VERSION = "VERSION_1.3";
    // Name of the scene object that receives the channel SDK's messages.
    static constexpr std::string_view NOTIFY_CLASS = "PylonSDK";
    static constexpr std::string_view PYLON_SPLITTER_0 = "|";
    // Reply of an extra function the bridge does not know.
    static constexpr std::string_view DO_ANY_FUNCTION_ERROR = "_error";
    static constexpr std::string_view PYLON_SDK_CONFIG_PATH = "/Pylon_mirn/recourse/PylonSDKConfig.xml";
    // The engine's Java player class, whose static field "currentActivity" holds the activity.
    static constexpr std::string_view JAVA_PLAYER_CLASS = "com.saltmarch.engine.player.EnginePlayer";
    // Class name of the engine's stock activity, used when the package has no partner shell.
    static constexpr std::string_view STOCK_PLAYER_ACTIVITY = "EnginePlayerActivity";
};
