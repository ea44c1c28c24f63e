#pragma once

#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "scripthost/PingChecker.h"

#include <string>

// Device figures for the scripts.
class HardwareInformation {
public:
    // The battery level from the power-supply file; -1 with an error log when it cannot be read.
    static int GetBattery();

    // 0 unreachable, 1 through a carrier network, 2 through a local-area network.
    static void GetNetWork(int& networkType);
    // Starts a new measurement towards `serverIP` (kept when it is no address) and returns the last one;
    // 2000 when the ping component cannot be made.
    static int GetServerDelay(const std::string& serverIP);

    static inline Engine::Ref<PingChecker> _pingChecker;
    static inline std::string batteryCapacityFile = "/sys/class/power_supply/battery/capacity";
};

inline const bool hardwareInformationResetRegistered =
    Engine::ResetRegistry::Add("HardwareInformation", [] { HardwareInformation::_pingChecker = nullptr; });
