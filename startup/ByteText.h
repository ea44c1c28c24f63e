#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Downloaded and loaded bytes as text, byte for byte.
class ByteText {
public:
    static std::string Of(std::span<const std::uint8_t> bytes) { return std::string(View(bytes)); }
    // The bytes themselves, read as text; valid while they are.
    static std::string_view View(std::span<const std::uint8_t> bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};
