#pragma once

#include "kits/JavaCallLog.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {

// The crash-report SDK behind the Java bridge. It keeps its configuration and the player's data, and
// files each reported exception with the data that held when it was reported.
class CrashReportShell {
public:
    static constexpr std::string_view ClassName = "com.saltmarch.kits.crashreport.CrashReport";

    struct Report {
        std::string name, message, stackTrace;
        std::string userId;
        std::int32_t scene = 0;
        std::map<std::string, std::string> sceneData;
    };
    struct Config {
        std::string appId;
        bool debugMode = false;
        std::int32_t reporterType = 0, logLevel = 0;
        std::optional<std::string> channel, version, user;
        std::int64_t delay = 0;
    };

    CrashReportShell();
    // Registers the Java class; the platform must be Android.
    void Install();

    const Config& Configuration() const { return state->config; }
    const std::vector<Report>& Reports() const { return state->reports; }
    const JavaCallLog& Log() const { return state->log; }

private:
    struct State {
        Config config;
        Report current;
        std::vector<Report> reports;
        JavaCallLog log;
    };
    std::shared_ptr<State> state;
};

} // namespace Kits
