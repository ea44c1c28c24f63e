/*
 * Turns a table row into an id and a value, taken from its first two cells.
 */
#pragma once

#include "foundation/settings/SettingRowCells.h"
#include "foundation/tables/TableRowParser.h"

#include <string>

namespace AppSettings {

// One row of the game configuration tables.
class GameConfigSetting : public Quern::Table::TableRowParser {
public:
    std::string Id;
    std::string Value;

    void Reload(const Quern::Table::TableRow& row) {
        Id = Get_string(CellOf(row, 0), "");
        Value = Get_string(CellOf(row, 1), "");
    }
    // Reads the same cell as Id in Reload, so a row's key and its Id agree.
    static std::string ParsePrimaryKey(const Quern::Table::TableRow& row) {
        return Get_string(CellOf(row, 0), "");
    }
};

} // namespace AppSettings
