#include "foundation/loaders/ContentUrl.h"

namespace Quern {

std::string ContentUrl::Check(std::string_view url) {
    const bool absolute =
        url.starts_with('/') || url.starts_with('\\') || url.find(':') != std::string_view::npos;
    bool parent = false;
    size_t start = 0;
    while (start <= url.size()) {
        const size_t end = url.find_first_of("/\\", start);
        const std::string_view segment =
            url.substr(start, end == std::string_view::npos ? url.npos : end - start);
        if (segment == "..") {
            parent = true;
            break;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (!absolute && !parent) {
        return {};
    }
    return "loader url outside the content folder: '" + std::string(url) + "' (" +
           (absolute ? "absolute path" : "'..' segment") + ")";
}

} // namespace Quern
