#pragma once

#include "foundation/crypto/AES.h"
#include "foundation/tables/QTabFile.h"
#include "foundation/tables/TabLineReader.h"
#include "foundation/tables/TableFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// One fuzz input through both table readers and AES decryption. Bad input may throw the documented
// errors; anything else, or readers that disagree, aborts.
inline int FuzzTables(const uint8_t* data, size_t size) {
    using namespace Quern::Table;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto check = [](bool ok) {
        if (!ok) {
            std::abort();
        }
    };

    // The one-pass cell reader agrees with lines split afterwards.
    TabLineReader byLine(text);
    TabLineReader byCells(text);
    std::vector<std::string_view> split;
    std::vector<std::string_view> cells;
    while (auto line = byLine.ReadLine()) {
        split.clear();
        cells.clear();
        TabLineReader::Split(*line, "\t", split);
        check(byCells.ReadCells("\t", cells) && cells == split);
    }
    check(!byCells.ReadCells("\t", cells));

    std::shared_ptr<QTabFile> qtab;
    try {
        qtab = QTabFile::LoadFromString(text);
    } catch (const std::invalid_argument&) {
        // A definition line longer than the header line.
    }
    TableFileConfig config;
    config.Content = text;
    int reports = 0;
    config.OnExceptionEvent = [&](TableFileExceptionType, const std::vector<std::string>&) { ++reports; };
    std::unique_ptr<TableFile<>> table;
    try {
        table = std::make_unique<TableFile<>>(config);
    } catch (const std::invalid_argument&) {
        check(qtab == nullptr);
    }
    if (qtab && table) {
        check(qtab->GetHeight() == table->GetHeight());
        check(qtab->GetColumnCount() == table->GetColumnCount());
        for (int r = 1; r <= qtab->GetHeight(); ++r) {
            auto row = table->GetRow(r);
            check(row != nullptr);
            auto found = table->FindByPrimaryKey(row->Values.empty() ? "" : row->Values[0]);
            check(found != nullptr && found->Values.at(0) == row->Values.at(0));
            (void)qtab->GetInteger(r, 1);
            (void)qtab->GetLong(r, 2);
            (void)qtab->GetDouble(r, 1);
            if (row->RowNumber == r) {
                // Rows that kept their own key read the same cells in both readers.
                for (size_t c = 0; c < row->Values.size(); ++c) {
                    check(qtab->GetString(r, static_cast<int>(c + 1)) == row->Values[c]);
                }
            }
        }
    }

    static const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    try {
        (void)BrixFramework::AES::AESDecryptStringFromBytes({data, size}, key);
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    try {
        (void)BrixFramework::AES::AESDecryptStringFromBase64(text, key);
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    // Texts without a byte-order mark come back unchanged.
    bool marked = text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") ||
                  text.starts_with("\xFE\xFF") || text.starts_with(std::string("\0\0\xFE\xFF", 4));
    if (!marked) {
        check(BrixFramework::AES::AESDecryptStringFromBase64(
                  BrixFramework::AES::AESEncryptStringToBase64(text, key), key) == text);
    }
    return 0;
}
