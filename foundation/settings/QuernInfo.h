#pragma once

#include "foundation/tables/TableRow.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quern {

// One settings row read through its "Key" and "Value" columns.
class QuernInfo {
public:
    static inline std::shared_ptr<QuernInfo> Instance;

    explicit QuernInfo(std::shared_ptr<Table::TableRow> row) : row(std::move(row)) {}

    std::string_view Key() const { return row->Get("Key"); }
    std::string_view Value() const { return row->Get("Value"); }
    void SetValue(std::string value) { row->Set("Value", std::move(value)); }

private:
    std::shared_ptr<Table::TableRow> row;
};

} // namespace Quern
