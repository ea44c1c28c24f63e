/*
 * Decides whether a path from a patch list may be used below one folder. The constructor resolves
 * that folder, Accepts screens the text and then walks the path's folder prefixes, and Stays looks
 * at what stands on disk at each, with prefix answers remembered for later paths.
 */
#include "startup/PatchPathCheck.h"

#include "foundation/PathGuard.h"
#include "foundation/patch/RelativePath.h"

#include <system_error>

namespace fs = std::filesystem;

PatchPathCheck::PatchPathCheck(const std::string& folder) : given(fs::path(folder).lexically_normal()) {
    std::error_code ec;
    resolved = fs::weakly_canonical(given, ec);
    if (ec) {
        resolved = given;
    }
}

bool PatchPathCheck::Stays(const std::string& relative) {
    std::error_code ec;
    const fs::path at = resolved / relative;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::exists(status)) {
        // Nothing stands there, so nothing below it does either: the text alone decides.
        return true;
    }
    return !fs::is_symlink(status) || Quern::PathGuard::Confine(at, {resolved}).has_value();
}

bool PatchPathCheck::Accepts(std::string_view path) {
    if (!Quern::RelativePath::IsSafe(path) || given.empty() || !given.is_absolute()) {
        return false;
    }
    // For "a/b/c.txt" the loop checks "a" and then "a/b"; the whole path is checked after it and
    // not remembered.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const std::string_view prefix = path.substr(0, slash);
        auto it = folders.find(prefix);
        if (it == folders.end()) {
            const std::string key(prefix);
            it = folders.emplace(key, Stays(key)).first;
        }
        if (!it->second) {
            return false;
        }
    }
    return Stays(std::string(path));
}
