#pragma once

#include "foundation/i18n/I18NExtensions.h"
#include "foundation/settings/SettingRowCells.h"
#include "foundation/tables/TableRowParser.h"

#include <string>

namespace AppSettings {

// One row of the test table; its value is a translatable text.
class TestSetting : public Quern::Table::TableRowParser {
public:
    std::string Id;
    I18N Value;

    void Reload(const Quern::Table::TableRow& row) {
        Id = Get_string(CellOf(row, 0), "");
        Value = I18N(Get_string(CellOf(row, 1), ""));
    }
    static std::string ParsePrimaryKey(const Quern::Table::TableRow& row) {
        return Get_string(CellOf(row, 0), "");
    }
};

} // namespace AppSettings
