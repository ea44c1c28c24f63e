/*
 * Lets a path through only when its resolved form lies below a permitted root and outside the
 * excluded folders. The resolved path is returned, so callers use the one that was checked.
 */
#include "foundation/PathGuard.h"

#include <algorithm>
#include <system_error>

namespace Quern {

namespace {

std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code ec;
    // Resolves links in the part that exists, so a file not yet created can be checked too.
    auto r = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& root, bool allowSame) {
    auto rel = path.lexically_relative(Resolved(root));
    // For root "/data/a", "/data/b/x" becomes "../b/x" and is refused. An empty result means no
    // relative path exists.
    if (rel.empty() || *rel.begin() == "..") {
        return false;
    }
    // "." means the folder itself: refused as a root, but barred when excluded.
    return allowSame || rel != ".";
}

} // namespace

std::optional<std::filesystem::path>
PathGuard::Confine(const std::filesystem::path& path, std::initializer_list<std::filesystem::path> roots,
                   std::initializer_list<std::filesystem::path> excluded) {
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    auto resolved = Resolved(path);
    bool allowed =
        std::ranges::any_of(roots, [&](const auto& r) { return !r.empty() && Inside(resolved, r, false); });
    bool barred =
        std::ranges::any_of(excluded, [&](const auto& r) { return !r.empty() && Inside(resolved, r, true); });
    if (!allowed || barred) {
        return std::nullopt;
    }
    return resolved;
}

bool PathGuard::IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace Quern
