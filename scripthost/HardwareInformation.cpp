/*
 * Supplies battery, network and server delay figures. Failures to read the battery or to create
 * the ping component are logged and turned into a number. The ping component is made on first use
 * and shared by later calls.
 */
#include "scripthost/HardwareInformation.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "foundation/log/Debug.h"

#include <fstream>
#include <stdexcept>

int HardwareInformation::GetBattery() {
    try {
        std::ifstream in(batteryCapacityFile);
        if (!in) {
            throw std::runtime_error("Could not find file '" + batteryCapacityFile + "'");
        }
        int value = 0;
        // Parsing stops after the digits, so a file holding 87 and a line break gives 87.
        if (!(in >> value)) {
            throw std::runtime_error("Input string was not in a correct format.");
        }
        return value;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Failed to read battery power; ") + e.what());
        return -1;
    }
}

void HardwareInformation::GetNetWork(int& networkType) {
    networkType = static_cast<int>(Engine::Application::InternetReachability());
}

int HardwareInformation::GetServerDelay(const std::string& serverIP) {
    // Also true after the registered reset has cleared the reference, so a new component is then
    // made.
    if (!_pingChecker) {
        try {
            _pingChecker = &Engine::GameObject::Create("HardwareChecker").AddComponent<PingChecker>();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
            return 2000;
        }
    }
    // The address goes in first, so that the ping started next uses it.
    _pingChecker->SetServerIP(serverIP);
    _pingChecker->BeginPing();
    return _pingChecker->SignalDelay;
}
