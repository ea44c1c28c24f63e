/*
 * Keeps one process-wide copy of the push settings, which starts with the defaults of
 * PylonPluginSettings. Configure replaces it whole, and the registered reset puts the defaults
 * back between tests.
 */
#pragma once

#include "engine/core/ResetRegistry.h"
#include "sdk/channel/PylonPluginSettings.h"

#include <utility>

// The push service's built-in application id and key, replaceable by settings.
class PylonPluginConst {
public:
    static const PylonPluginSettings& Get() { return settings; }
    static void Configure(PylonPluginSettings value) { settings = std::move(value); }
    static void ResetForTests() { settings = {}; }

private:
    static inline PylonPluginSettings settings{};
};

inline const bool pylonPluginConstResetRegistered =
    Engine::ResetRegistry::Add("PylonPluginConst", [] { PylonPluginConst::ResetForTests(); });
