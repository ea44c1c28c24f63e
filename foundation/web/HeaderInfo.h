#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Quern::Table {

// One column of a table: 0-based index, name and definition cell.
struct HeaderInfo {
    int ColumnIndex = 0;
    std::string HeaderName;
    std::optional<std::string> HeaderMeta;
};

using HeaderMap = std::map<std::string, HeaderInfo, std::less<>>;

} // namespace Quern::Table
