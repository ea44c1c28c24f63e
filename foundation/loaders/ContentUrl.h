#pragma once

#include <string>
#include <string_view>

namespace Quern {

// Keeps loader urls inside the content namespace: relative paths without ".." segments, absolute paths or
// colons; '\' separators and empty or "." segments are allowed.
class ContentUrl {
public:
    // Empty when the url is acceptable, else the error text.
    static std::string Check(std::string_view url);
};

} // namespace Quern
