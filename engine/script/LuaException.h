#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A script error surfaced to C++: a failed chunk, a failed protected call, a missing script file, or an
// argument a bound function refused. Bound functions turn it back into a script error of the calling line.
class LuaException : public std::runtime_error {
public:
    explicit LuaException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
