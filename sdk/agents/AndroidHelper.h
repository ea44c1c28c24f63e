#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"

#include <optional>
#include <string_view>

namespace RillSDK {

// The engine's Java player class and the current activity, and class handles opened on first need.
class AndroidHelper {
public:
    // Opened on first use and kept.
    static Engine::AndroidJavaClass& JavaPlayerClass();
    // Read anew on every call.
    static Engine::AndroidJavaObject CurrentActivity();
    // The class in `handle`, opening it when empty; null, with an error logged, when it cannot be opened.
    static Engine::AndroidJavaClass* Open(std::optional<Engine::AndroidJavaClass>& handle,
                                          std::string_view name);

    static void ResetForTests() { mJavaPlayerClass.reset(); }

private:
    static inline std::optional<Engine::AndroidJavaClass> mJavaPlayerClass{};
};

inline const bool androidHelperResetRegistered =
    Engine::ResetRegistry::Add("RillSDK::AndroidHelper", [] { AndroidHelper::ResetForTests(); });

} // namespace RillSDK
