#pragma once

#include <string_view>

namespace Quern {

// The rule for relative paths that servers and packages hand in (patch list entries, server folders).
class RelativePath {
public:
    // '/'-separated and not absolute, with no empty, "." or ".." segment and no backslash, colon or NUL.
    static bool IsSafe(std::string_view path);
};

} // namespace Quern
