#pragma once

#include "engine/core/ResetRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Opens addresses in the device's browser, outside the game. The headless player has no browser: it keeps
// the addresses it was asked to open, in order.
class UrlLauncher {
public:
    static void Open(std::string_view url);
    static const std::vector<std::string>& Opened() { return opened; }
    static void ResetForTests() { opened.clear(); }

private:
    static inline std::vector<std::string> opened{};
};

inline const bool urlLauncherResetRegistered =
    ResetRegistry::Add("Engine::UrlLauncher", [] { UrlLauncher::ResetForTests(); });

} // namespace Engine
