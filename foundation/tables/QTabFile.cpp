/*
 * Holds a delimited table as one text buffer: a cell is an offset and length into that text, and a
 * row is a run of entries in a shared cell list. Loading appends the text, reads a header line and
 * a definition line for the columns, then indexes the remaining lines. Getters locate a cell by
 * 1-based row and column and convert it on each call. Edits append their text and repoint the
 * cell, and Save writes the current cells back in column order.
 */
#include "foundation/tables/QTabFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/log/Debuger.h"
#include "foundation/tables/TabLineReader.h"
#include "foundation/tables/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using Quern::Table::TabLineReader;
using Quern::Table::TextNumber;

namespace {

std::optional<int64_t> ToWhole(std::string_view text, int64_t lo, int64_t hi) {
    return TextNumber::Whole(text, lo, hi);
}

constexpr int64_t IntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t IntMax = std::numeric_limits<int32_t>::max();

using Cell = std::optional<std::string_view>;

// A missing cell and text with no whole number in the int32 range both give 0, so callers cannot
// tell them from a stored 0.
int ToInt(Cell cell) {
    return cell ? static_cast<int>(ToWhole(*cell, IntMin, IntMax).value_or(0)) : 0;
}

uint32_t ToUInt(Cell cell) {
    if (!cell) {
        return 0;
    }
    // Negative values give 0, as the conversion of a negative float would.
    auto v = ToWhole(*cell, std::numeric_limits<int64_t>::min(), std::numeric_limits<uint32_t>::max());
    return v && *v > 0 ? static_cast<uint32_t>(*v) : 0;
}

int64_t ToLong(Cell cell) {
    if (!cell) {
        return 0;
    }
    // The double bound rounds up to 2^63, which must stay out of range.
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    // The exact parse comes first because a double holds only 53 significant bits:
    // 9007199254740993 would come back as 9007199254740992.
    if (auto exact = TextNumber::Parse<int64_t>(*cell)) {
        return *exact;
    }
    auto real = TextNumber::Parse<double>(*cell);
    if (!real || !std::isfinite(*real) || *real >= 9223372036854775808.0 || *real < static_cast<double>(lo)) {
        return 0;
    }
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64_t>(std::trunc(*real));
}

template <class T> T ToReal(Cell cell) {
    return cell ? TextNumber::Parse<T>(*cell).value_or(T{}) : T{};
}

} // namespace

int QTabFile::RowInterator::GetInteger(std::string_view name) const {
    std::string text = TabFile->GetString(Row, name);
    auto v = ToWhole(text, IntMin, IntMax);
    // Unlike the table's own GetInteger, which turns bad text into 0, the row form throws and
    // quotes the text.
    if (!v) {
        throw std::invalid_argument("not an integer: " + text);
    }
    return static_cast<int>(*v);
}

QTabFile::QTabFile() : _rowInteratorCache{this, 0} {}

std::shared_ptr<QTabFile> QTabFile::LoadFromString(std::string content) {
    auto file = std::make_shared<QTabFile>();
    file->ParseString(std::move(content));
    return file;
}

std::shared_ptr<QTabFile> QTabFile::LoadFromFile(const std::filesystem::path& path) {
    return LoadFromString(Quern::AtomicFile::Read(path));
}

bool QTabFile::ParseString(std::string content) {
    // Marks where the new text begins, so a second parse adds rows after the existing ones instead
    // of reading the old text again.
    size_t from = text.size();
    if (text.empty()) {
        text = std::move(content);
    } else {
        text += content;
    }
    ParseOwned(from);
    return true;
}

bool QTabFile::ParseReader(TabLineReader& reader) {
    // Cells are offsets into this table's text, so the reader's text joins it first.
    size_t from = text.size();
    text += reader.Rest();
    return ParseOwned(from);
}

bool QTabFile::ParseOwned(size_t from) {
    // Offsets and lengths are stored as uint32_t, so a longer text could not be addressed.
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("a table text is limited to 4 GiB");
    }
    TabLineReader reader(std::string_view(text).substr(from));
    auto header = reader.ReadLine();
    if (!header) {
        return false;
    }
    auto definition = reader.ReadLine();
    if (!definition) {
        return false;
    }
    std::vector<std::string_view> names;
    std::vector<std::string_view> defs;
    TabLineReader::Split(*header, Separators, names);
    TabLineReader::Split(*definition, Separators, defs);
    // Checked before any column is registered. Fewer definitions are fine: with three names and
    // two definitions, the third column has none.
    if (defs.size() > names.size()) {
        throw std::invalid_argument("the definition line has more cells than the header line");
    }
    for (size_t i = 0; i < names.size(); ++i) {
        std::optional<std::string> def;
        if (i < defs.size()) {
            def = std::string(defs[i]);
        }
        // For a repeated header name the later column wins the lookup by name.
        ColIndex_.insert_or_assign(std::string(names[i]), HeaderInfo{static_cast<int>(i + 1),
                                                                     std::string(names[i]), std::move(def)});
    }
    ColCount = static_cast<int>(names.size());

    // Reserving by the number of lines left avoids repeated growth of both lists while a large
    // table is read.
    size_t lines = reader.LinesLeft();
    rows.reserve(rows.size() + lines);
    cells.reserve(cells.size() + lines * static_cast<size_t>(std::max(ColCount, 1)));
    const char* base = text.data();
    std::vector<std::string_view> line;
    while (reader.ReadCells(Separators, line)) {
        rows.push_back({static_cast<uint32_t>(cells.size()), static_cast<uint32_t>(line.size())});
        for (std::string_view c : line) {
            // Offsets count from the start of the whole text, not of this parse: after 100 earlier
            // characters, a cell 5 into the new text is stored as 105. Unlike views, they survive
            // a reallocation of the text.
            cells.push_back({static_cast<uint32_t>(c.data() - base), static_cast<uint32_t>(c.size())});
        }
        line.clear();
    }
    return true;
}

bool QTabFile::HasColumn(std::string_view name) const {
    return ColIndex_.contains(name);
}

// Gives no value for a row or column out of range, including a column past the end of a short row.
// The view points into the table's text, so it must not be kept across a parse or SetText.
std::optional<std::string_view> QTabFile::FindCell(int row, int column) const {
    if (row < 1 || row > GetHeight()) {
        return std::nullopt;
    }
    auto rowCells = CellsOf(rows[static_cast<size_t>(row - 1)]);
    if (column < 1 || static_cast<size_t>(column) > rowCells.size()) {
        return std::nullopt;
    }
    return TextOf(rowCells[static_cast<size_t>(column - 1)]);
}

std::optional<std::string_view> QTabFile::FindCell(int row, std::string_view name) const {
    auto it = ColIndex_.find(name);
    return it != ColIndex_.end() ? FindCell(row, it->second.ColumnIndex) : std::nullopt;
}

std::string QTabFile::GetString(int row, int column) const {
    // Only a bad row throws; a missing column in an existing row reads as empty.
    if (row < 1 || row > GetHeight()) {
        throw std::out_of_range("no row " + std::to_string(row));
    }
    return std::string(FindCell(row, column).value_or(""));
}

std::string QTabFile::GetString(int row, std::string_view columnName) const {
    auto it = ColIndex_.find(columnName);
    // An unknown column name gives an empty string before the row is checked, so a bad row does
    // not throw in that case.
    return it != ColIndex_.end() ? GetString(row, it->second.ColumnIndex) : std::string();
}

int QTabFile::GetInteger(int row, int column) const {
    return ToInt(FindCell(row, column));
}
int QTabFile::GetInteger(int row, std::string_view name) const {
    return ToInt(FindCell(row, name));
}
uint32_t QTabFile::GetUInteger(int row, int column) const {
    return ToUInt(FindCell(row, column));
}
uint32_t QTabFile::GetUInteger(int row, std::string_view name) const {
    return ToUInt(FindCell(row, name));
}
int64_t QTabFile::GetLong(int row, int column) const {
    return ToLong(FindCell(row, column));
}
int64_t QTabFile::GetLong(int row, std::string_view name) const {
    return ToLong(FindCell(row, name));
}
float QTabFile::GetFloat(int row, int column) const {
    return ToReal<float>(FindCell(row, column));
}
float QTabFile::GetFloat(int row, std::string_view name) const {
    return ToReal<float>(FindCell(row, name));
}
double QTabFile::GetDouble(int row, int column) const {
    return ToReal<double>(FindCell(row, column));
}
double QTabFile::GetDouble(int row, std::string_view name) const {
    return ToReal<double>(FindCell(row, name));
}
bool QTabFile::GetBool(int row, int column) const {
    // Goes through GetInteger, so any non-zero integer is true and a missing or unreadable cell is
    // false.
    return GetInteger(row, column) != 0;
}
bool QTabFile::GetBool(int row, std::string_view name) const {
    return GetInteger(row, name) != 0;
}

int QTabFile::NewColumn(std::string_view name, std::optional<std::string_view> definition) {
    Quern::Debuger::Assert(!name.empty());
    if (ColIndex_.contains(name)) {
        throw std::invalid_argument("column already present: " + std::string(name));
    }
    // The new column goes last: with three columns present it becomes number 4. Existing rows are
    // not widened, so their cells in it read as missing until SetText fills them.
    HeaderInfo info{static_cast<int>(ColIndex_.size()) + 1, std::string(name), std::nullopt};
    if (definition) {
        info.HeaderDef = std::string(*definition);
    }
    ColIndex_.emplace(std::string(name), std::move(info));
    ColCount = static_cast<int>(ColIndex_.size());
    return ColCount;
}

int QTabFile::NewRow() {
    // The row takes the column count of this moment; columns added later are not part of it.
    rows.push_back({static_cast<uint32_t>(cells.size()), static_cast<uint32_t>(ColCount)});
    cells.resize(cells.size() + static_cast<size_t>(ColCount));
    return GetHeight();
}

bool QTabFile::SetText(int row, int column, std::string value) {
    // The column must already exist, so NewColumn has to come before writing to a new one.
    if (row < 1 || row > GetHeight() || column < 1 || column > ColCount) {
        return false;
    }
    // Checked before anything changes, so a throw leaves the table as it was.
    if (text.size() + value.size() > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("a table text is limited to 4 GiB");
    }
    RowCells& r = rows[static_cast<size_t>(row - 1)];
    auto width = static_cast<uint32_t>(column);
    if (r.count < width) {
        // Widen by moving the row's cells to the end of the cell store.
        auto first = static_cast<uint32_t>(cells.size());
        cells.resize(first + width);
        // Writing column 4 of a two-cell row reserves four new entries, copies the two old ones
        // and leaves the third blank. The old entries stay in the store, but no row refers to
        // them.
        std::copy_n(cells.begin() + r.first, r.count, cells.begin() + first);
        r = {first, width};
    }
    // The replaced text also stays in the buffer, so repeated edits grow it until Dispose.
    cells[r.first + width - 1] = {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(value.size())};
    text += value;
    return true;
}

bool QTabFile::Save(const std::filesystem::path& path) const {
    std::vector<const HeaderInfo*> columns;
    for (const auto& [name, info] : ColIndex_) {
        columns.push_back(&info);
    }
    // The index is keyed by name, so the columns are put back in position order to match the cells
    // of each row.
    std::ranges::sort(columns, {}, &HeaderInfo::ColumnIndex);

    std::string out;
    for (const HeaderInfo* info : columns) {
        out += info->HeaderName;
        out += '\t';
    }
    out += "\r\n";
    for (const HeaderInfo* info : columns) {
        out += info->HeaderDef.value_or("");
        out += '\t';
    }
    out += "\r\n";
    for (const RowCells& r : rows) {
        auto rowCells = CellsOf(r);
        // Rows with nothing but empty cells are not written, so row numbers can shift down after
        // saving and loading again.
        if (std::ranges::all_of(rowCells, [](Cell c) { return c.length == 0; })) {
            continue;
        }
        // Cells beyond the known columns are dropped, and a short row is written with only the
        // cells it has.
        size_t n = std::min(rowCells.size(), static_cast<size_t>(ColCount));
        for (size_t i = 0; i < n; ++i) {
            out += TextOf(rowCells[i]);
            out += '\t';
        }
        out += "\r\n";
    }
    try {
        Quern::AtomicFile::Write(path, out);
    } catch (const std::exception&) {
        // A failed write is reported through the result, not thrown.
        return false;
    }
    return true;
}

// Clears all four stores together, because rows index into the cells and cells into the text.
void QTabFile::Dispose() {
    ColIndex_.clear();
    rows.clear();
    cells.clear();
    text.clear();
}
