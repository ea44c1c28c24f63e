/*
 * Lists the kinds of table report and gives each a printable name.
 */
#pragma once

#include <string_view>

namespace Quern::Table {

enum class TableFileExceptionType {
    DuplicatedKey = 0,
    HeadLineNull = 1,
    MetaLineNull = 2,
    NotFoundHeader = 3,
    NotFoundGetMethod = 4,
    NotFoundPrimaryKey = 5,
    NotFoundRow = 6,
};

// The array is indexed by enum value, so both must keep the same order.
inline std::string_view NameOf(TableFileExceptionType kind) {
    constexpr std::string_view names[] = {"DuplicatedKey",  "HeadLineNull",      "MetaLineNull",
                                          "NotFoundHeader", "NotFoundGetMethod", "NotFoundPrimaryKey",
                                          "NotFoundRow"};
    auto i = static_cast<size_t>(kind);
    // A negative kind wraps to a huge size_t and also gives "Unknown".
    return i < std::size(names) ? names[i] : std::string_view("Unknown");
}

} // namespace Quern::Table
