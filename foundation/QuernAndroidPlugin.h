#pragma once

#include "engine/platform/AndroidJavaClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {

// Reads files of the installed package's asset folder through the Java bridge (Android only).
class QuernAndroidPlugin {
public:
    // The Java helper class, opened on first use; throws when the helper library is missing.
    static Engine::AndroidJavaClass& AndroidHelper();

    static bool IsAssetExists(std::string_view path);
    static std::string GetAssetString(std::string_view path);
    static std::vector<std::uint8_t> GetAssetBytes(std::string_view path);
    [[noreturn]] static void ErrorNotSupport();

    static void ResetForTests();

private:
    static inline std::unique_ptr<Engine::AndroidJavaClass> helper;
};

} // namespace Quern
