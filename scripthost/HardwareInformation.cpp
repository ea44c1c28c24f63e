#include "scripthost/HardwareInformation.h"

#include "foundation/Debug.h"

#include <fstream>
#include <stdexcept>

int HardwareInformation::GetBattery() {
    try {
        std::ifstream in(batteryCapacityFile);
        if (!in) {
            throw std::runtime_error("Could not find file '" + batteryCapacityFile + "'");
        }
        int value = 0;
        if (!(in >> value)) {
            throw std::runtime_error("Input string was not in a correct format.");
        }
        return value;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Failed to read battery power; ") + e.what());
        return -1;
    }
}
