#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "kits/PushHelperShell.h"

#include <cstdint>
#include <string>
#include <string_view>

// Static calls on the maker's Java push helper; each call opens the helper class and releases it again,
// also when the call fails.
class PushSdkBridge {
public:
    static constexpr std::string_view PUSH_SDK_CLASS = Kits::PushHelperShell::ClassName;

    void Init(std::uint32_t appID, const std::string& appKey);
    void BindWithAccountID(const std::string& accountID);
    void UnbindWithAccountID(const std::string& accountID);
    void BindWithTag(const std::string& tag);
    void UnbindWithTag(const std::string& tag);
    void StopNotification();

    // Read from the engine's Java player class, whose handle is released again.
    static Engine::AndroidJavaObject getCurrentActivity();

private:
    template <class... A> void CallHelper(std::string_view method, A&&... args);
};
