/*
 * Edits a TableFile in memory and turns it into text. Columns and rows go straight into the shared
 * table, so whoever else holds that table sees each change at once. ToString walks the columns by
 * index and the rows by number, and Save hands the result to AtomicFile. Add columns before rows,
 * because a new row gets its cells from the column count of that moment.
 */
#include "foundation/tables/TabFileWriter.h"

#include "foundation/AtomicFile.h"

#include <algorithm>
#include <stdexcept>

namespace Quern::Table {

int TabFileWriter::NewColumn(std::string_view name, std::optional<std::string_view> definition) {
    if (name.empty()) {
        throw std::invalid_argument("Null Col Name : " + std::string(name));
    }
    HeaderMap& headers = _tabFile->MutableHeaders();
    HeaderInfo info{static_cast<int>(headers.size()), std::string(name), std::nullopt};
    if (definition) {
        info.HeaderMeta = std::string(*definition);
    }
    headers.insert_or_assign(std::string(name), std::move(info));
    _tabFile->SetColumnCount(static_cast<int>(headers.size()));
    return _tabFile->GetColumnCount();
}

std::shared_ptr<TableRow> TabFileWriter::NewRow() {
    int number = _tabFile->GetRowCount() + 1;
    auto row = std::make_shared<TableRow>(number, _tabFile->SharedHeaders());
    // Values holds string views, so the new cells start empty, and text put into them must be kept
    // alive elsewhere.
    row->Values.resize(static_cast<size_t>(_tabFile->GetColumnCount()));
    _tabFile->SetRow(number, row);
    return row;
}

bool TabFileWriter::RemoveRow(int number) {
    return _tabFile->SetRow(number, nullptr);
}

std::shared_ptr<TableRow> TabFileWriter::GetRow(int number) const {
    return _tabFile->FindRow(number);
}

std::string TabFileWriter::ToString() const {
    std::vector<const HeaderInfo*> columns;
    for (const auto& [name, info] : _tabFile->GetHeaders()) {
        columns.push_back(&info);
    }
    // The header map is looked up by name, so its own order says nothing of the column order.
    std::ranges::sort(columns, {}, &HeaderInfo::ColumnIndex);

    std::string text;
    for (const HeaderInfo* info : columns) {
        text += info->HeaderName + "\t";
    }
    text += "\r\n";
    for (const HeaderInfo* info : columns) {
        text += info->HeaderMeta.value_or("") + "\t";
    }
    text += "\r\n";
    for (const auto& row : _tabFile->GetAll()) {
        for (size_t i = 0; i < row->Values.size(); ++i) {
            if (i > 0) {
                text += '\t';
            }
            text += row->Values[i];
        }
        text += "\r\n";
    }
    return text;
}

bool TabFileWriter::Save(const std::filesystem::path& path) {
    // The lock only orders saves made through this writer, so no other thread may edit the table
    // meanwhile.
    std::lock_guard lock(saveMutex);
    try {
        AtomicFile::Write(path, "\xEF\xBB\xBF" + ToString());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("可能文件正在被Excel打开?") + e.what());
    }
    return true;
}

} // namespace Quern::Table
