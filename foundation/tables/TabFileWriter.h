#pragma once

#include "foundation/tables/TableFile.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Quern::Table {

// Builds a table in memory and writes it: cells joined by tabs, CR LF line ends, UTF-8 with a byte-order
// mark, every row written.
class TabFileWriter {
public:
    TabFileWriter() : TabFileWriter(std::make_shared<TableFile<>>()) {}
    explicit TabFileWriter(std::shared_ptr<TableFile<>> table) : _tabFile(std::move(table)) {}

    // An empty name throws std::invalid_argument "Null Col Name : ". Returns the new column count.
    int NewColumn(std::string_view name, std::optional<std::string_view> definition = std::nullopt);
    std::shared_ptr<TableRow> NewRow();
    bool RemoveRow(int number);
    std::shared_ptr<TableRow> GetRow(int number) const;

    std::string ToString() const;
    // Throws std::runtime_error when the file cannot be written.
    bool Save(const std::filesystem::path& path);
    void Dispose() { _tabFile->Dispose(); }

    TableFile<>& Table() const { return *_tabFile; }

private:
    std::shared_ptr<TableFile<>> _tabFile;
    std::mutex saveMutex;
};

} // namespace Quern::Table
