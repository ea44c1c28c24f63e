/*
 * Checks how QTabFile turns tab-separated text into a table that is read, edited and saved by row
 * and column number. The first line gives the column names, the second a definition for each
 * column, and row 1 is the third line. Tests mostly feed a string to LoadFromString and compare
 * what the getters return. Later ones build a table with NewColumn, NewRow and SetValue, or pass
 * through Save and LoadFromFile in a temporary folder. Numeric getters fall back to zero, while
 * the string getter and the enumeration cursor can throw, so the choice of getter matters to a
 * caller.
 */
#include "foundation/tables/QTabFile.h"

#include "foundation/log/Log.h"
#include "foundation/tables/TabLineReader.h"
#include "support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Expected shape of one parsed text. The row count leaves out the header and definition lines, so
// three lines of text make one row.
struct ParseCase {
    const char* name;
    std::string text;
    int columns;
    int rows;
    // (row, column, expected text)
    std::vector<std::tuple<int, int, std::string>> cells;
};

class QTabFileParse : public ::testing::TestWithParam<ParseCase> {};

// The cell list is sparse: it names just the positions that matter to a case, and the two counts
// catch lines that were lost or added elsewhere.
TEST_P(QTabFileParse, ReadsLinesAndCells) {
    const ParseCase& c = GetParam();
    auto file = QTabFile::LoadFromString(c.text);
    EXPECT_EQ(file->GetColumnCount(), c.columns);
    EXPECT_EQ(file->GetHeight(), c.rows);
    for (const auto& [row, column, expected] : c.cells) {
        EXPECT_EQ(file->GetString(row, column), expected) << "row " << row << " column " << column;
    }
}

// CR, LF and CR LF each end one line, even when mixed. In MixedBreaks the text after "1" is CR, CR
// LF: the first CR ends the "1" line and the pair ends an empty one, so the rows are "1", "" and
// "2". A final break adds no row. Without a second line even the header is dropped, which is why
// HeaderLineOnly expects 0 columns. The last argument names each case, and GoogleTest needs those
// names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, QTabFileParse,
    ::testing::Values(
        ParseCase{"HeaderOnlyWithFinalBreak", "a\tb\nint,1\tstring\n", 2, 0, {}},
        ParseCase{"BlankLineIsARow",
                  "a\tb\nd\td\n\nx\ty\n",
                  2,
                  2,
                  {{1, 1, ""}, {1, 2, ""}, {2, 1, "x"}, {2, 2, "y"}}},
        ParseCase{"CrLf", "a\tb\r\nd\td\r\n1\t2\r\n", 2, 1, {{1, 2, "2"}}},
        ParseCase{"CrOnly", "a\rd\r1\r2", 1, 2, {{1, 1, "1"}, {2, 1, "2"}}},
        ParseCase{"MixedBreaks", "a\nd\r\n1\r\r\n2\n", 1, 3, {{1, 1, "1"}, {2, 1, ""}, {3, 1, "2"}}},
        ParseCase{"NoFinalBreak", "a\nd\nv", 1, 1, {{1, 1, "v"}}},
        ParseCase{"ByteOrderMark",
                  "\xEF\xBB\xBF"
                  "a\tb\nd\td\n1\t2\n",
                  2,
                  1,
                  {{1, 1, "1"}}},
        ParseCase{"CellsKeptAsWritten", "a\nd\n x \n", 1, 1, {{1, 1, " x "}}},
        ParseCase{"MissingAndExtraCells", "a\tb\nd\td\n1\n1\t2\t3\n", 2, 2, {{1, 2, ""}, {2, 3, "3"}}},
        ParseCase{"Empty", "", 0, 0, {}}, ParseCase{"HeaderLineOnly", "a\tb", 0, 0, {}},
        ParseCase{"TrailingTabMakesEmptyCell", "a\tb\t\nd\n", 3, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Header "a" stands at columns 1 and 3, and the name ends up pointing at 3, so reading "a" in row
// 1 gives "3". The definition line has two cells, which leaves column 3 with no definition at all
// instead of an empty one.
TEST(QTabFileTest, ColumnsAreOneBasedAndLaterDuplicateWins) {
    auto file = QTabFile::LoadFromString("a\tb\ta\nint,1\tx\n1\t2\t3\n");
    EXPECT_EQ(file->ColIndex().at("b").ColumnIndex, 2);
    EXPECT_EQ(file->ColIndex().at("a").ColumnIndex, 3);
    EXPECT_EQ(file->ColIndex().at("b").HeaderDef, "x");
    EXPECT_EQ(file->ColIndex().at("a").HeaderDef, std::nullopt);
    EXPECT_EQ(file->GetString(1, "a"), "3");
    EXPECT_EQ(file->GetString(1, "nope"), "");
}

// One cell text with the value expected from each typed getter. In these cases the flag is true
// exactly where the int result is nonzero.
struct NumberCase {
    std::string cell;
    int integer;
    uint32_t uinteger;
    int64_t whole64;
    float real;
    bool flag;
};

// Fractions are cut toward zero, so "1.9" gives 1. A value outside the target type gives 0, not a
// wrapped or clamped number: "3000000000" is 0 as int but intact as uint32_t, and "-1.9" is 0 as
// unsigned. Trailing letters spoil the whole cell, so "12abc" gives 0 and not 12. The two long
// numbers are one above a power of two: GetLong must keep the last digit, while float has to round
// it away.
TEST(QTabFileTest, TypedGettersParseOrFallBack) {
    const NumberCase cases[] = {
        {"1.9", 1, 1, 1, 1.9f, true},
        {"-1.9", -1, 0, -1, -1.9f, true},
        {"16777217", 16777217, 16777217, 16777217, 16777216.0f, true},
        {"3000000000", 0, 3000000000u, 3000000000, 3e9f, false},
        {"9007199254740993", 0, 0, 9007199254740993, 9007199254740992.0f, false},
        {"", 0, 0, 0, 0, false},
        {"abc", 0, 0, 0, 0, false},
        {" 42 ", 42, 42, 42, 42, true},
        {"+7", 7, 7, 7, 7, true},
        {"1e3", 1000, 1000, 1000, 1000, true},
        {"0.4", 0, 0, 0, 0.4f, false},
        {"nan", 0, 0, 0, std::nanf(""), false},
        {"12abc", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cell '" + c.cell + "'");
        // The empty cell still makes a row here, because the text then ends in a blank line and a
        // blank line counts as row 1.
        auto file = QTabFile::LoadFromString("v\nd\n" + c.cell + "\n");
        EXPECT_EQ(file->GetInteger(1, "v"), c.integer);
        EXPECT_EQ(file->GetInteger(1, 1), c.integer);
        EXPECT_EQ(file->GetUInteger(1, "v"), c.uinteger);
        EXPECT_EQ(file->GetLong(1, "v"), c.whole64);
        // NaN is unequal to itself, so an equality check would fail even on the right result.
        if (std::isnan(c.real)) {
            EXPECT_TRUE(std::isnan(file->GetFloat(1, "v")));
        } else {
            EXPECT_EQ(file->GetFloat(1, "v"), c.real);
        }
        EXPECT_EQ(file->GetBool(1, "v"), c.flag);
    }
    auto file = QTabFile::LoadFromString("v\nd\n0.1\n");
    // Holds only if the cell is parsed straight to double; a detour through float would give a
    // slightly different number.
    EXPECT_EQ(file->GetDouble(1, "v"), 0.1);
    // Missing rows, columns and names give the defaults.
    EXPECT_EQ(file->GetInteger(5, "v"), 0);
    EXPECT_EQ(file->GetDouble(1, "w"), 0.0);
    // Column 2 lies just past the single column, and the result is the default, not an exception.
    EXPECT_EQ(file->GetFloat(1, 2), 0.0f);
}

// A missing column reads as an empty string, but a missing row throws, unlike in the numeric
// getters. Row 0 counts as missing too: it is no way to reach the header line.
TEST(QTabFileTest, StringGetterFailsOnlyForMissingRows) {
    auto file = QTabFile::LoadFromString("a\tb\nd\td\n1\t2\n3\t4\n");
    EXPECT_EQ(file->GetString(1, 0), "");
    EXPECT_EQ(file->GetString(1, 5), "");
    EXPECT_THROW(file->GetString(9, 1), std::out_of_range);
    EXPECT_THROW(file->GetString(0, 1), std::out_of_range);
}

// Two definitions for one header cannot be matched to columns. The opposite case, fewer
// definitions than headers, is accepted.
TEST(QTabFileTest, LongerDefinitionLineIsAnError) {
    EXPECT_THROW(QTabFile::LoadFromString("a\nd\te\n"), std::invalid_argument);
}

// Iteration moves one cursor object instead of making a new one for each row. A reference kept
// from an earlier step therefore shows the current row, and callers must copy the values they want
// to keep.
TEST(QTabFileTest, EnumerationHandsOutTheOneCursor) {
    auto file = QTabFile::LoadFromString("id\tname\nd\td\n1\tx\n2\ty\nz\t\n");
    std::vector<std::string> names;
    QTabFile::RowInterator* first = nullptr;
    for (QTabFile::RowInterator& row : *file) {
        if (first == nullptr) {
            first = &row;
        }
        EXPECT_EQ(&row, first);
        names.push_back(row.GetString("name"));
        if (row.Row < 3) {
            EXPECT_EQ(row.GetInteger("id"), row.Row);
        } else {
            // The cursor's GetInteger is strict: "z" throws here, where QTabFile::GetInteger would
            // return 0 for a cell that is not a number.
            EXPECT_THROW(row.GetInteger("id"), std::invalid_argument);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y", ""}));
}

// NewColumn and NewRow return the 1-based number of what they added. SetValue writes only to rows
// and columns that exist and answers false otherwise, so a caller must add them first and check
// the result.
TEST(QTabFileTest, BuildsColumnsRowsAndValues) {
    QTabFile file;
    EXPECT_EQ(file.NewColumn("id", "int,0"), 1);
    EXPECT_EQ(file.NewColumn("name"), 2);
    EXPECT_THROW(file.NewColumn(""), Quern::AssertException);
    EXPECT_THROW(file.NewColumn("id"), std::invalid_argument);
    EXPECT_EQ(file.NewRow(), 1);
    EXPECT_TRUE(file.SetValue(1, "id", 12));
    EXPECT_TRUE(file.SetValue(1, 2, true));
    EXPECT_EQ(file.GetInteger(1, "id"), 12);
    // A bool is stored as the text "True", with a capital letter.
    EXPECT_EQ(file.GetString(1, "name"), "True");
    // Row 2 was not added, column 3 is one past the last, and column 0 is below the 1-based range.
    EXPECT_FALSE(file.SetValue(2, 1, 1));
    EXPECT_FALSE(file.SetValue(1, 3, 1));
    EXPECT_FALSE(file.SetValue(1, 0, 1));
    EXPECT_FALSE(file.SetValue(1, "nope", 1));

    // A short parsed row is widened to the column written.
    auto parsed = QTabFile::LoadFromString("a\tb\tc\nd\n1\n");
    // Row 1 holds a single cell before this write. Column 3 exists in the header, so the row grows
    // to reach it and the cell already there stays.
    EXPECT_TRUE(parsed->SetValue(1, 3, 2.5));
    EXPECT_EQ(parsed->GetString(1, 1), "1");
    EXPECT_EQ(parsed->GetString(1, 3), "2.5");
    parsed->Close();
    EXPECT_EQ(parsed->GetHeight(), 0);
    EXPECT_FALSE(parsed->HasColumn("a"));
    // Close drops the rows and the column names but leaves the column count as it was, so the
    // count does not tell whether a table is still open.
    EXPECT_EQ(parsed->GetColumnCount(), 3);
}

// Every saved cell is followed by a tab and lines end in CR LF. The source's last line is a lone
// tab, which parses as a row of two empty cells: it counts in GetHeight but is left out of the
// saved text, so row numbers can change after a save.
TEST(QTabFileTest, SaveWritesNonEmptyRowsWithTrailingTabs) {
    TempFolder temp;
    auto file = QTabFile::LoadFromString("id\tname\nint,0\tstring\n1\tx\n\t\n");
    ASSERT_EQ(file->GetHeight(), 2);
    // The folder "out" has not been made by the test, so Save has to create it.
    ASSERT_TRUE(file->Save(temp.path / "out" / "t.txt"));
    EXPECT_EQ(temp.Read("out/t.txt"), "id\tname\t\r\nint,0\tstring\t\r\n1\tx\t\r\n");

    // The trailing tab reads back as one more, empty column.
    auto back = QTabFile::LoadFromFile(temp.path / "out" / "t.txt");
    EXPECT_EQ(back->GetHeight(), 1);
    EXPECT_EQ(back->GetString(1, "name"), "x");
    EXPECT_EQ(back->ColIndex().at("name").HeaderDef, "string");

    // A file in place of the folder makes the save fail.
    temp.Write("blocker", "x");
    EXPECT_FALSE(file->Save(temp.path / "blocker" / "t.txt"));
}

// With the mark left in the text, the first header would begin with three extra bytes and the
// lookup by name would miss.
TEST(QTabFileTest, LoadsFilesWithAndWithoutByteOrderMark) {
    TempFolder temp;
    for (std::string bom : {"", "\xEF\xBB\xBF"}) {
        auto path = temp.Write("t.txt", bom + "名前\tv\nd\td\n東京\t1\n");
        auto file = QTabFile::LoadFromFile(path);
        EXPECT_TRUE(file->HasColumn("名前"));
        EXPECT_EQ(file->GetString(1, "名前"), "東京");
    }
    EXPECT_THROW(QTabFile::LoadFromFile(temp.path / "missing.txt"), std::runtime_error);
}

} // namespace
