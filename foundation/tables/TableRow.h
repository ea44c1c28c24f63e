#pragma once

#include "foundation/tables/TableRowParser.h"
#include "foundation/web/HeaderInfo.h"

#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::Table {

// One data row of a TableFile. Row classes derive from it and override the parse hooks.
//
// Cells are views of the table text, which the row keeps alive, or of values set on the row.
class TableRow : public TableRowParser {
public:
    TableRow(int rowNumber, std::shared_ptr<HeaderMap> headerInfos)
        : RowNumber(rowNumber), HeaderInfos(std::move(headerInfos)) {}
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;

    int RowNumber;
    // The table's header map, shared with the table.
    std::shared_ptr<HeaderMap> HeaderInfos;
    std::vector<std::string_view> Values;
    // The text the cells view.
    std::shared_ptr<const std::string> Source;

    // True: the table fills AutoFields() through the converters; false: the table calls Parse.
    virtual bool IsAutoParse() const { return false; }
    virtual void Parse(std::span<const std::string_view> /*cells*/) {}
    // The first cell; none for a row without cells. The view must stay valid while the row lives.
    virtual std::optional<std::string_view> PrimaryKey() const {
        return Values.empty() ? std::nullopt : std::optional<std::string_view>(Values[0]);
    }
    virtual std::string_view RowTypeName() const { return "TableRow"; }
    virtual std::vector<TableRowField> AutoFields() { return {}; }

    // An index outside the cells throws std::out_of_range "Overflow index `i`"; an unknown column name
    // throws std::out_of_range "not found header: name".
    std::string_view operator[](int index) const;
    std::string_view operator[](std::string_view name) const { return (*this)[IndexOf(name)]; }
    std::string_view Get(int index) const { return (*this)[index]; }
    std::string_view Get(std::string_view name) const { return (*this)[name]; }
    void Set(int index, std::string value);
    void Set(std::string_view name, std::string value) { Set(IndexOf(name), std::move(value)); }

private:
    int IndexOf(std::string_view name) const;

    std::forward_list<std::string> setValues;
};

} // namespace Quern::Table
