#pragma once

#include "foundation/tables/TableFileExceptionType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quern::Table {

using TableFileExceptionDelegate =
    std::function<void(TableFileExceptionType kind, const std::vector<std::string>& args)>;

// How one table is read: its text, its separator characters and its report hook.
struct TableFileConfig {
    std::optional<std::string> Content;
    std::string Separators = "\t";
    TableFileExceptionDelegate OnExceptionEvent;
};

} // namespace Quern::Table
