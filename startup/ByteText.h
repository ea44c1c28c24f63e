#pragma once

#include <cstdint>
#include <span>
#include <string>

// Downloaded and loaded bytes as text, byte for byte.
class ByteText {
public:
    static std::string Of(std::span<const std::uint8_t> bytes) {
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};
