#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace Quern {

// Keeps paths that scripts or servers hand in inside the folders they may touch.
class PathGuard {
public:
    // `path` with links and ".." resolved, when it is absolute, lies strictly inside one of `roots` and
    // inside none of `excluded`; none otherwise.
    static std::optional<std::filesystem::path>
    Confine(const std::filesystem::path& path, std::initializer_list<std::filesystem::path> roots,
            std::initializer_list<std::filesystem::path> excluded = {});
    // One path component: not empty, no separator, not "." or "..".
    static bool IsPlainName(std::string_view name);
};

} // namespace Quern
