#pragma once

#include <string>

// Device figures for the scripts.
class HardwareInformation {
public:
    // The battery level from the power-supply file; -1 with an error log when it cannot be read.
    static int GetBattery();

    static inline std::string batteryCapacityFile = "/sys/class/power_supply/battery/capacity";
};
