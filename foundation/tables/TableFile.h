/*
 * Parses a table text into numbered rows and finds them by number or by primary key. ParseReader
 * takes the header and definition lines first, then stores the data rows, and indexes their keys
 * last because the index reads keys back from the stored rows. Plain rows wait as offsets in
 * pending until FindRow has Build turn them into objects, while other row classes are built and
 * parsed at once. Rows and pending have the same length, and a row is present when either holds
 * it. Const lookups write to both, so threads sharing a table need their own locking.
 */
#pragma once

#include "foundation/AtomicFile.h"
#include "foundation/tables/KeyIndex.h"
#include "foundation/tables/TabLineReader.h"
#include "foundation/tables/TableFileConfig.h"
#include "foundation/tables/TableFileException.h"
#include "foundation/tables/TableFileStaticConfig.h"
#include "foundation/tables/TableRow.h"
#include "foundation/web/HeaderInfo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quern::Table {

// A tab-separated table whose data rows become objects of the row class T, indexed by row number and by
// primary key. Problems are reported through the exception hooks; with no hook a report throws
// TableFileException, otherwise parsing goes on. TableFile<> is the plain form; its rows keep their line
// and become objects on first use (so lookups build rows even through const members).
template <class T = TableRow> class TableFile {
    static_assert(std::is_base_of_v<TableRow, T>, "rows derive from TableRow");

public:
    TableFile() = default;
    explicit TableFile(std::string_view content)
        : TableFile(TableFileConfig{std::string(content), "\t", {}}) {}
    // Parses the content when it is not empty; the table keeps the text, not the config's copy.
    explicit TableFile(TableFileConfig config) : _config(std::move(config)) {
        // Missing or empty content parses nothing and reports nothing, whereas ParseString with an
        // empty text reports HeadLineNull. The separators and hooks are already in _config at this
        // point, which parsing relies on.
        if (_config.Content && !_config.Content->empty()) {
            std::string content = std::move(*_config.Content);
            _config.Content.reset();
            ParseString(std::move(content));
        }
    }
    // Reads the whole file; UTF-8 is the only encoding, so `encoding` is not used. Throws
    // std::runtime_error when the file cannot be read.
    TableFile(const std::filesystem::path& path, std::string_view /*encoding*/)
        : TableFile(TableFileConfig{AtomicFile::Read(path), "\t", {}}) {}
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    static std::shared_ptr<TableFile> LoadFromString(std::string content) {
        return std::make_shared<TableFile>(TableFileConfig{std::move(content), "\t", {}});
    }
    static std::shared_ptr<TableFile> LoadFromFile(const std::filesystem::path& path) {
        return std::make_shared<TableFile>(path, "utf-8");
    }

    bool ParseString(std::string content) {
        TabLineReader reader(std::move(content));
        return ParseReader(reader);
    }

    // Data rows are numbered from 1 in each parse, so a second parse into the same table replaces
    // the rows with those numbers.
    bool ParseReader(TabLineReader& reader) {
        auto header = reader.ReadLine();
        if (!header) {
            OnException(TableFileExceptionType::HeadLineNull, {});
            return false;
        }
        auto definition = reader.ReadLine();
        if (!definition) {
            OnException(TableFileExceptionType::MetaLineNull, {});
            return false;
        }
        ParseHeader(*header, *definition);

        // Offsets count from the start of the header line. A reader over a plain view has a null
        // Source, and then the caller must keep the text alive for as long as rows or their cells
        // are in use.
        sources.push_back({reader.Source(), header->data()});
        const auto source = static_cast<uint32_t>(sources.size() - 1);
        const size_t lines = reader.LinesLeft();
        Rows.reserve(Rows.size() + lines);
        pending.reserve(pending.size() + lines);
        std::vector<uint32_t> hashes;
        hashes.reserve(lines);
        if constexpr (LazyRows) {
            // Plain rows keep their line and are split into cells when first asked for.
            const char* base = header->data();
            for (int n = 1;; ++n) {
                auto text = reader.ReadLine();
                if (!text) {
                    break;
                }
                // The end of the line is checked, since both its offset and its length are kept in
                // 32 bits.
                if (static_cast<size_t>(text->data() + text->size() - base) > UINT32_MAX) {
                    throw std::length_error("a table text is limited to 4 GB");
                }
                PutPending(n, {static_cast<uint32_t>(text->data() - base),
                               static_cast<uint32_t>(text->size()), source, true});
                // hashes[i] belongs to row i + 1 and must be the hash of the key that KeyAt
                // returns for that row.
                hashes.push_back(KeyIndex::Hash(FirstCell(*text)));
            }
        } else {
            std::vector<std::string_view> line;
            for (int n = 1; reader.ReadCells(_config.Separators, line); ++n) {
                auto row = std::make_shared<T>(n, Headers);
                row->Source = sources[source].text;
                row->Values.assign(line.begin(), line.end());
                // ReadCells appends, so the cells of this row must be gone before the next one is
                // read.
                line.clear();
                if (!row->IsAutoParse()) {
                    row->Parse(row->Values);
                } else {
                    AutoParse(*row);
                }
                auto key = row->PrimaryKey();
                // The 0 only holds the place of a row without a key; IndexKeys skips that row
                // because KeyAt gives none.
                hashes.push_back(key ? KeyIndex::Hash(*key) : 0);
                SetRow(n, std::move(row));
            }
        }
        IndexKeys(hashes);
        return true;
    }

    // The column names in column order.
    std::vector<std::string> HeaderNames() const {
        std::vector<const HeaderInfo*> columns;
        for (const auto& [name, info] : *Headers) {
            columns.push_back(&info);
        }
        std::ranges::sort(columns, {}, &HeaderInfo::ColumnIndex);
        std::vector<std::string> names;
        for (const HeaderInfo* info : columns) {
            names.push_back(info->HeaderName);
        }
        return names;
    }
    bool HasColumn(std::string_view name) const { return Headers->contains(name); }
    const HeaderMap& GetHeaders() const { return *Headers; }

    int GetHeight() const { return rowCount; }
    int GetRowCount() const { return GetHeight(); }
    int GetColumnCount() const { return _colCount; }
    int GetWidth() const { return _colCount; }

    std::shared_ptr<T> GetRow(int number) {
        if (std::shared_ptr<T> row = FindRow(number)) {
            return row;
        }
        OnException(TableFileExceptionType::NotFoundRow, {std::to_string(number)});
        return nullptr;
    }
    // The row or null, without a report.
    std::shared_ptr<T> FindRow(int number) const {
        if (number < 1 || static_cast<size_t>(number) > Rows.size()) {
            return nullptr;
        }
        auto index = static_cast<size_t>(number - 1);
        // The object is built on the first request and then kept, so later calls give the same
        // one.
        if (!Rows[index] && pending[index].waiting) {
            Build(index);
        }
        return Rows[index];
    }

    bool HasPrimaryKey(std::string_view key) const { return PrimaryKey2Row.Find(key, KeyOfRow()) != 0; }
    std::shared_ptr<T> FindByPrimaryKey(std::string_view key, bool throwError = false) {
        // Row numbers start at 1, which leaves 0 to mean that the key is absent.
        if (int row = PrimaryKey2Row.Find(key, KeyOfRow())) {
            return FindRow(row);
        }
        if (throwError) {
            OnException(TableFileExceptionType::NotFoundPrimaryKey, {std::string(key)});
        }
        return nullptr;
    }
    std::shared_ptr<T> GetByPrimaryKey(std::string_view key) { return FindByPrimaryKey(key, true); }

    // Row objects in row-number order.
    std::vector<std::shared_ptr<T>> GetAll() const {
        std::vector<std::shared_ptr<T>> all;
        all.reserve(static_cast<size_t>(rowCount));
        for (size_t i = 0; i < Rows.size(); ++i) {
            // Builds the rows still waiting and skips removed ones; a row kept under two numbers
            // because of a repeated key comes twice.
            if (auto row = FindRow(static_cast<int>(i + 1))) {
                all.push_back(std::move(row));
            }
        }
        return all;
    }

    // Calls the global hook and then the table's own, both if both are set. Callers must be ready
    // to carry on after it returns: GetRow gives null, and AutoParse leaves the field as it was
    // and goes on to the next.
    void OnException(TableFileExceptionType kind, const std::vector<std::string>& args) {
        bool handled = false;
        if (TableFileStaticConfig::GlobalExceptionEvent) {
            TableFileStaticConfig::GlobalExceptionEvent(kind, args);
            handled = true;
        }
        if (_config.OnExceptionEvent) {
            _config.OnExceptionEvent(kind, args);
            handled = true;
        }
        if (!handled) {
            throw TableFileException(kind, args);
        }
    }

    void Dispose() {
        // The map is emptied in place, so every holder of SharedHeaders sees the headers go.
        Headers->clear();
        Rows.clear();
        pending.clear();
        sources.clear();
        rowCount = 0;
        PrimaryKey2Row.Clear();
    }
    void Close() { Dispose(); }

    // Writer access.
    HeaderMap& MutableHeaders() { return *Headers; }
    const std::shared_ptr<HeaderMap>& SharedHeaders() const { return Headers; }
    // Stores or replaces row `number` (from 1); a null row removes it. Returns whether a row was there.
    bool SetRow(int number, std::shared_ptr<T> row) {
        auto index = static_cast<size_t>(number - 1);
        if (index >= Rows.size()) {
            if (!row) {
                return false;
            }
            Grow(index + 1);
        }
        // Presence is taken before the slot is overwritten. Adding a row changes rowCount by 1 -
        // 0, replacing one by 1 - 1 and removing one by 0 - 1. Clearing the waiting flag keeps the
        // old line from being built again later.
        bool had = Present(index);
        rowCount += (row != nullptr) - had;
        Rows[index] = std::move(row);
        pending[index].waiting = false;
        return had;
    }
    void SetColumnCount(int count) { _colCount = count; }

private:
    // True for TableRow itself but not for classes derived from it, whose Parse or AutoParse has
    // to run while the text is read.
    static constexpr bool LazyRows = std::is_same_v<T, TableRow>;

    struct Source {
        std::shared_ptr<const std::string> text;
        const char* base;
    };
    // A row's line: text[offset, offset + length) of its source, from the source's base; `waiting` while
    // the row object is not built.
    struct PendingRow {
        uint32_t offset = 0;
        uint32_t length = 0;
        uint32_t source = 0;
        bool waiting = false;
    };

    void Grow(size_t size) {
        Rows.resize(size);
        pending.resize(size);
    }
    bool Present(size_t index) const { return Rows[index] != nullptr || pending[index].waiting; }
    void PutPending(int number, PendingRow row) {
        auto index = static_cast<size_t>(number - 1);
        if (index >= Rows.size()) {
            Grow(index + 1);
        }
        rowCount += !Present(index);
        // An object already built for this number is dropped, since FindRow prefers Rows to
        // pending and would go on giving the old row.
        Rows[index].reset();
        pending[index] = row;
    }
    // Needs a row that is still waiting. The new object gets the shared text as its Source,
    // because its cells are views into that text.
    void Build(size_t index) const {
        PendingRow& line = pending[index];
        auto row = std::make_shared<T>(static_cast<int>(index + 1), Headers);
        row->Source = sources[line.source].text;
        TabLineReader::Split(LineOf(line), _config.Separators, row->Values);
        line.waiting = false;
        Rows[index] = std::move(row);
    }
    // The primary key of a row, without building it.
    std::optional<std::string_view> KeyAt(int number) const {
        if (number < 1 || static_cast<size_t>(number) > Rows.size()) {
            return std::nullopt;
        }
        auto index = static_cast<size_t>(number - 1);
        if (const auto& row = Rows[index]) {
            return row->PrimaryKey();
        }
        const PendingRow& line = pending[index];
        if (!line.waiting) {
            return std::nullopt;
        }
        // A waiting row answers from its raw line, so the first cell must be the same key that
        // PrimaryKey gives once the row is built.
        return FirstCell(LineOf(line));
    }
    std::string_view LineOf(const PendingRow& line) const {
        return {sources[line.source].base + line.offset, line.length};
    }
    std::string_view FirstCell(std::string_view line) const {
        const std::string& separators = _config.Separators;
        // Without a separator the end is npos and substr returns the whole line; "1001\tSword"
        // gives "1001".
        size_t end = separators.size() == 1 ? line.find(separators[0]) : line.find_first_of(separators);
        return line.substr(0, end);
    }

    // Indexes the keys of rows 1 to hashes.size(), in row order. A repeated key keeps its first
    // row, and the later row number refers to that row as well. Slots are fetched ahead, since a large
    // table's index does not fit the cache.
    void IndexKeys(const std::vector<uint32_t>& hashes) {
        constexpr size_t ahead = 16;
        PrimaryKey2Row.Reserve(PrimaryKey2Row.Count() + hashes.size());
        const KeyIndex::KeyOf keyOf = KeyOfRow();
        for (size_t i = 0; i < hashes.size(); ++i) {
            if (i + ahead < hashes.size()) {
                PrimaryKey2Row.Prefetch(hashes[i + ahead]);
            }
            auto n = static_cast<int>(i + 1);
            auto key = KeyAt(n);
            if (!key) {
                continue;
            }
            // Insert gives the row that already has the key, or 0. If rows 1 and 3 share a key, it
            // returns 1 for row 3; row 1 is built if it was waiting, both numbers then hold that
            // one object, and rowCount stays the same. The slot is changed before the report,
            // which may throw.
            if (int earlier = PrimaryKey2Row.Insert(*key, hashes[i], n, keyOf)) {
                std::shared_ptr<T> kept = FindRow(earlier);
                SetRow(n, kept);
                OnException(TableFileExceptionType::DuplicatedKey,
                            {std::string(kept->PrimaryKey().value_or(""))});
            }
        }
    }

    // Lets the index compare keys by row number without building the rows that wait.
    KeyIndex::KeyOf KeyOfRow() const {
        return [this](int number) { return KeyAt(number); };
    }

    void ParseHeader(std::string_view header, std::string_view definition) {
        std::vector<std::string_view> names;
        std::vector<std::string_view> defs;
        TabLineReader::Split(header, _config.Separators, names);
        TabLineReader::Split(definition, _config.Separators, defs);
        if (defs.size() > names.size()) {
            throw std::invalid_argument("the definition line has more cells than the header line");
        }
        // With names Id, Name, Desc and definitions int, string, the column Desc gets no meta,
        // while an empty definition cell gives an empty one. A repeated name keeps the later
        // column, though _colCount counts every header cell.
        for (size_t i = 0; i < names.size(); ++i) {
            std::optional<std::string> meta;
            if (i < defs.size()) {
                meta = std::string(defs[i]);
            }
            Headers->insert_or_assign(
                std::string(names[i]),
                HeaderInfo{static_cast<int>(i), std::string(names[i]), std::move(meta)});
        }
        _colCount = static_cast<int>(names.size());
    }

    void AutoParse(T& row) {
        for (TableRowField& field : row.AutoFields()) {
            auto header = Headers->find(field.name);
            if (header == Headers->end()) {
                OnException(TableFileExceptionType::NotFoundHeader,
                            {std::string(row.RowTypeName()), field.name});
                continue;
            }
            std::string converterName = "Get_" + field.typeName;
            auto converter = row.FindConverter(converterName);
            if (!converter) {
                OnException(TableFileExceptionType::NotFoundGetMethod, {converterName});
                continue;
            }
            std::string defaultText;
            // The second non-empty part of the definition is the default: the parts "int", "", "5"
            // shrink to "int", "5" and give "5". With fewer than two parts the default stays
            // empty.
            if (header->second.HeaderMeta) {
                auto parts = TableRowParser::Get_string_array(*header->second.HeaderMeta, "");
                std::erase_if(parts, [](const std::string& p) { return p.empty(); });
                if (parts.size() >= 2) {
                    defaultText = parts[1];
                }
            }
            auto index = static_cast<size_t>(header->second.ColumnIndex);
            // A row shorter than the header reads as an empty cell here, and the converter gets
            // the default text beside it.
            std::string_view cell = index < row.Values.size() ? std::string_view(row.Values[index]) : "";
            field.assign((*converter)(cell, defaultText));
        }
    }

    TableFileConfig _config;
    int _colCount = 0;
    std::shared_ptr<HeaderMap> Headers = std::make_shared<HeaderMap>();
    // Row n is Rows[n - 1], or pending[n - 1] while it waits to be built; removed rows leave neither.
    mutable std::vector<std::shared_ptr<T>> Rows;
    mutable std::vector<PendingRow> pending;
    // The texts the waiting rows' lines are in.
    std::vector<Source> sources;
    // Counts the rows present, not the slots: with rows 1 to 3 and row 2 removed it is 2, while
    // Rows keeps three entries.
    int rowCount = 0;
    KeyIndex PrimaryKey2Row;
};

} // namespace Quern::Table
