#pragma once

#include <string_view>

namespace Engine {

// Animator controller state of one object.
class Animator {
public:
    // Parameter and state names hash to the CRC-32 of their UTF-8 bytes.
    static int StringToHash(std::string_view name);
};

} // namespace Engine
