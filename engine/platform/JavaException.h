#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// A failed Java bridge call: no such class, method or field, a used-up handle, or a result of another type.
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
