#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quern {

// Text assets of the package read at once through the loader pool, the document copy first.
class PackageText {
public:
    // The text of the asset at `url` (its path below the content's asset folder), or none when no bundle
    // holds it. The loader is disposed before returning.
    static std::optional<std::string> Read(std::string_view url);
};

} // namespace Quern
