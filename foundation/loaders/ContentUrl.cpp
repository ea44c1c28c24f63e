#include "foundation/loaders/ContentUrl.h"

#include "foundation/patch/RelativePath.h"

#include <algorithm>

namespace Quern {

std::string ContentUrl::Check(std::string_view url) {
    // Loader urls may use '\' and carry empty or "." segments; drop those and hold the rest to the one
    // relative-path rule. A leading separator stays, so absolute paths still fail it.
    std::string path = url.starts_with('/') || url.starts_with('\\') ? "/" : "";
    std::size_t start = 0;
    while (start <= url.size()) {
        const std::size_t end = std::min(url.find_first_of("/\\", start), url.size());
        const std::string_view segment = url.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            if (!path.empty() && path != "/") {
                path += '/';
            }
            path += segment;
        }
        start = end + 1;
    }
    if (path.empty() || RelativePath::IsSafe(path)) {
        return {};
    }
    const char* reason = "'..' segment";
    if (path.starts_with('/') || path.find(':') != std::string::npos) {
        reason = "absolute path";
    } else if (path.find('\0') != std::string::npos) {
        reason = "NUL character";
    }
    return "loader url outside the content folder: '" + std::string(url) + "' (" + reason + ")";
}

} // namespace Quern
