/*
 * Reads and replaces a row's cells, with column names resolved through the shared header map.
 */
#include "foundation/tables/TableRow.h"

#include "engine/core/TextFormat.h"

#include <stdexcept>

namespace Quern::Table {

std::string_view TableRow::operator[](int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Values.size()) {
        throw std::out_of_range(Engine::TextFormat::Format("Overflow index `{0}`", index));
    }
    return Values[static_cast<size_t>(index)];
}

// The discarded read is a bounds check that throws before anything is stored.
void TableRow::Set(int index, std::string value) {
    (void)(*this)[index];
    // List nodes never move, so cell views made by earlier calls stay valid.
    Values[static_cast<size_t>(index)] = setValues.emplace_front(std::move(value));
}

int TableRow::IndexOf(std::string_view name) const {
    if (HeaderInfos) {
        if (auto it = HeaderInfos->find(name); it != HeaderInfos->end()) {
            return it->second.ColumnIndex;
        }
    }
    throw std::out_of_range("not found header: " + std::string(name));
}

} // namespace Quern::Table
