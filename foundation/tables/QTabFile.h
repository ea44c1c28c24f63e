#pragma once

#include "engine/core/FormatArg.h"
#include "foundation/tables/IQTabReadble.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::Table {
class TabLineReader;
}

// A tab-separated table with 1-based rows and columns, typed getters that fall back to defaults, a row
// cursor and a writer.
class QTabFile final : public IQTabReadble {
public:
    struct HeaderInfo {
        int ColumnIndex = 0;
        std::string HeaderName;
        std::optional<std::string> HeaderDef;
    };

    // The table's one row cursor, handed out by every enumeration step.
    struct RowInterator {
        QTabFile* TabFile = nullptr;
        int Row = 0;
        std::string GetString(std::string_view name) const { return TabFile->GetString(Row, name); }
        // No default: a missing row or a cell that is not a number throws.
        int GetInteger(std::string_view name) const;
    };

    class Iterator {
    public:
        Iterator(QTabFile* file, int row) : file(file), row(row) {}
        RowInterator& operator*() const {
            file->_rowInteratorCache.Row = row;
            return file->_rowInteratorCache;
        }
        Iterator& operator++() {
            ++row;
            return *this;
        }
        bool operator==(const Iterator& o) const { return row == o.row; }

    private:
        QTabFile* file;
        int row;
    };

    static inline const std::string Separators = "\t";

    QTabFile();
    QTabFile(const QTabFile&) = delete;
    QTabFile& operator=(const QTabFile&) = delete;

    // Always a table; an empty one without columns when the text lacks the two header lines.
    static std::shared_ptr<QTabFile> LoadFromString(std::string content);
    // Throws std::runtime_error when the file cannot be read.
    static std::shared_ptr<QTabFile> LoadFromFile(const std::filesystem::path& path);

    bool ParseString(std::string content);
    // False when the header or the definition line is missing. Throws std::invalid_argument when the
    // definition line has more cells than the header line.
    bool ParseReader(Quern::Table::TabLineReader& reader);

    bool HasColumn(std::string_view name) const override;
    // Throws std::out_of_range for a row that does not exist.
    std::string GetString(int row, int column) const override;
    std::string GetString(int row, std::string_view columnName) const override;

    // Typed getters never fail: a missing row or column, an empty or malformed cell gives 0 (or false).
    // Whole numbers are read exactly; other numbers are truncated toward zero.
    int GetInteger(int row, int column) const;
    int GetInteger(int row, std::string_view name) const override;
    uint32_t GetUInteger(int row, int column) const;
    uint32_t GetUInteger(int row, std::string_view name) const override;
    int64_t GetLong(int row, int column) const;
    int64_t GetLong(int row, std::string_view name) const;
    float GetFloat(int row, int column) const;
    float GetFloat(int row, std::string_view name) const override;
    double GetDouble(int row, int column) const;
    double GetDouble(int row, std::string_view name) const override;
    bool GetBool(int row, int column) const;
    bool GetBool(int row, std::string_view name) const override;

    int GetHeight() const override { return static_cast<int>(rows.size()); }
    int GetColumnCount() const override { return ColCount; }
    int GetWidth() const { return ColCount; }
    const std::map<std::string, HeaderInfo, std::less<>>& ColIndex() const { return ColIndex_; }

    // Appends a column; existing rows are not widened. An empty name fails the framework assertion, a name
    // already present throws std::invalid_argument. Returns the new column count.
    int NewColumn(std::string_view name, std::optional<std::string_view> definition = std::nullopt);
    // Appends a row of ColCount unset cells and returns its number.
    int NewRow();
    template <class T> bool SetValue(int row, int column, const T& value) {
        return SetText(row, column, Engine::FormatArg(value).ToString());
    }
    template <class T> bool SetValue(int row, std::string_view columnName, const T& value) {
        auto it = ColIndex_.find(columnName);
        return it != ColIndex_.end() && SetValue(row, it->second.ColumnIndex, value);
    }

    // Writes header, definitions and every row that has a non-empty cell; false on an I/O failure.
    bool Save(const std::filesystem::path& path) const;

    Iterator begin() { return Iterator(this, 1); }
    Iterator end() { return Iterator(this, GetHeight() + 1); }

    void Dispose();
    void Close() override { Dispose(); }

private:
    // A cell is text[offset, offset + length); row n's cells are cells[first, first + count).
    struct Cell {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    struct RowCells {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    bool SetText(int row, int column, std::string text);
    // The cell, or none for column 0, a column past the row's end or a missing row.
    std::optional<std::string_view> FindCell(int row, int column) const;
    std::optional<std::string_view> FindCell(int row, std::string_view name) const;
    std::span<const Cell> CellsOf(const RowCells& r) const { return {cells.data() + r.first, r.count}; }
    std::string_view TextOf(Cell c) const { return std::string_view(text).substr(c.offset, c.length); }
    // Parses text[from, end).
    bool ParseOwned(size_t from);

    RowInterator _rowInteratorCache;
    int ColCount = 0;
    std::map<std::string, HeaderInfo, std::less<>> ColIndex_;
    // The parsed texts and the values set since, one after another; cells are offsets into it.
    std::string text;
    std::vector<Cell> cells;
    std::vector<RowCells> rows;
};
