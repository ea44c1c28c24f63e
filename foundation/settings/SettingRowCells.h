#pragma once

#include "foundation/tables/TableRow.h"

#include <string_view>

namespace AppSettings {

// Cell `index` of a settings row, empty past the row's end.
inline std::string_view CellOf(const Quern::Table::TableRow& row, size_t index) {
    return index < row.Values.size() ? std::string_view(row.Values[index]) : std::string_view();
}

} // namespace AppSettings
