#pragma once

#include <string>

// The push service's iOS application id (ten digits) and key (twelve letters and digits).
struct PylonPluginSettings {
    std::string iosAppId = "2200158442";
    std::string iosAppKey = "IP7W39QK2ZLD";
};
