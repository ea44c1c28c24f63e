/*
 * Exercises TableFile, which finds rows by number or by a primary key, and TabFileWriter, which
 * produces text that it can read. Parsing and lookups report problems to a global hook and to the
 * table's own hook; with neither set, a report becomes an exception. Rows are numbered from 1 but
 * cells and headers from 0, unlike QTabFile, where columns start at 1 too. Row classes can take
 * raw cells, fill their fields automatically or parse by themselves and choose the key. The
 * converter tests cover the defaults used for empty cells, and the writer tests end with a round
 * trip through both readers.
 */
#include "foundation/tables/TableFile.h"

#include "foundation/tables/QTabFile.h"
#include "foundation/tables/TabFileWriter.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Quern::Table;

namespace {

// One call of the exception hook. The defaulted comparison lets a test check a whole list of
// reports, order included, in one expectation.
struct Report {
    TableFileExceptionType kind;
    std::vector<std::string> args;
    bool operator==(const Report&) const = default;
};

// Collects the reports of one table through its own hook.
struct Recorder {
    std::vector<Report> reports;
    // The hook stores a pointer to this Recorder, so the Recorder must outlive the table made from
    // the config. The tests declare it first for that reason.
    TableFileConfig Config(std::string content) {
        TableFileConfig config;
        config.Content = std::move(content);
        config.OnExceptionEvent = [this](TableFileExceptionType kind, const std::vector<std::string>& args) {
            reports.push_back({kind, args});
        };
        return config;
    }
};

class TableFileTest : public EngineFixture {};

// A row holds just the cells its line had: two for the short line, one empty cell for the blank
// line and four for the long one, while the column count stays at the three headers. HeaderNames
// follows column order and not the alphabet, hence "c", "b", "a".
TEST_F(TableFileTest, HeadersAreZeroBasedAndRowsKeepTheirCells) {
    TableFile<> table("c\tb\ta\nint,1\tstring\n1\t2\n\n4\t5\t6\t7\n");
    EXPECT_EQ(table.GetHeaders().at("c").ColumnIndex, 0);
    EXPECT_EQ(table.GetHeaders().at("a").ColumnIndex, 2);
    EXPECT_EQ(table.GetHeaders().at("b").HeaderMeta, "string");
    EXPECT_EQ(table.GetHeaders().at("a").HeaderMeta, std::nullopt);
    EXPECT_EQ(table.GetColumnCount(), 3);
    ASSERT_EQ(table.GetHeight(), 3);
    EXPECT_EQ(table.GetRow(1)->Values, (std::vector<std::string_view>{"1", "2"}));
    EXPECT_EQ(table.GetRow(2)->Values, (std::vector<std::string_view>{""}));
    EXPECT_EQ(table.GetRow(3)->Values.size(), 4u);
    EXPECT_EQ((*table.GetRow(3))["a"], "6");
    EXPECT_EQ(table.HeaderNames(), (std::vector<std::string>{"c", "b", "a"}));
}

// Building a table from empty text is a quiet way to get an empty table, but an explicit
// ParseString on empty text reports a missing header line and returns false. A header without a
// second line is reported either way, with or without a final break.
TEST_F(TableFileTest, ReportsMissingHeaderLinesOnlyForNonEmptyText) {
    struct Case {
        std::string text;
        std::vector<Report> reports;
    } cases[] = {
        {"", {}},
        {"a\tb", {{TableFileExceptionType::MetaLineNull, {}}}},
        {"a\tb\n", {{TableFileExceptionType::MetaLineNull, {}}}},
    };
    for (const auto& c : cases) {
        Recorder rec;
        TableFile<> table(rec.Config(c.text));
        EXPECT_EQ(rec.reports, c.reports) << c.text;
        EXPECT_EQ(table.GetHeight(), 0);
    }
    Recorder rec;
    TableFile<> table(rec.Config(""));
    EXPECT_FALSE(table.ParseString(""));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{TableFileExceptionType::HeadLineNull, {}}}));
}

// The later row is not dropped from the count. Its number leads to the earlier row instead, so
// GetRow(2) returns the object whose RowNumber is 1, and the values "7" and "b" cannot be reached.
// Compare RowNumber with the number asked for to notice this.
TEST_F(TableFileTest, DuplicateKeyKeepsTheEarlierRow) {
    Recorder rec;
    TableFile<> table(rec.Config("id\tv\nd\td\n7\ta\n7\tb\n8\tc\n"));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{TableFileExceptionType::DuplicatedKey, {"7"}}}));
    auto first = table.GetByPrimaryKey("7");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->RowNumber, 1);
    EXPECT_EQ(table.GetRow(2), first);
    EXPECT_EQ((*table.GetRow(3))["v"], "c");
    EXPECT_EQ(table.GetHeight(), 3);

    // A second blank line repeats the empty key.
    Recorder blank;
    // Both rows are blank, so both have the empty string as key, and the second is reported as a
    // duplicate.
    TableFile<> blanks(blank.Config("id\nd\n\n\n"));
    EXPECT_EQ(blank.reports, (std::vector<Report>{{TableFileExceptionType::DuplicatedKey, {""}}}));
}

// Cells are string views, not copies, so a row has to keep the table's text alive by itself. The
// check on the kept row after the inner block would otherwise read released memory.
TEST_F(TableFileTest, RowsMadeOnFirstUseOutliveTheTable) {
    std::shared_ptr<TableRow> kept;
    {
        auto table = TableFile<>::LoadFromString("id\tv\nd\td\na\t1\r\nb\t2\rc\t3\n");
        ASSERT_TRUE(table->HasPrimaryKey("b"));
        // Setting a null row removes it together with its key. The height falls to 2 but the other
        // rows keep their numbers, so "c" is still row 3 and numbers up to GetHeight no longer
        // cover every row.
        EXPECT_TRUE(table->SetRow(2, nullptr));
        EXPECT_FALSE(table->HasPrimaryKey("b"));
        EXPECT_EQ(table->GetHeight(), 2);
        EXPECT_EQ(table->GetAll().size(), 2u);
        kept = table->GetByPrimaryKey("c");
        EXPECT_EQ(table->GetRow(3), kept);
    }
    EXPECT_EQ(kept->Values, (std::vector<std::string_view>{"c", "3"}));

    // Several separator characters: the key ends at the first of them.
    TableFileConfig config;
    config.Content = "id,v\nd\nx;1,2\n";
    // Each character is a separator of its own. In "x;1,2" the key must stop at the semicolon
    // although the comma comes first in the setting; stopping only at commas would give "x;1".
    config.Separators = ",;";
    TableFile<> table(config);
    EXPECT_EQ(table.GetByPrimaryKey("x")->Values, (std::vector<std::string_view>{"x", "1", "2"}));
}

// All three lookups return null on a miss, but FindByPrimaryKey does so without a report. Use it
// when an absent key is normal.
TEST_F(TableFileTest, LookupsReportMisses) {
    Recorder rec;
    TableFile<> table(rec.Config("id\nd\n1\n"));
    EXPECT_EQ(table.GetRow(9), nullptr);
    EXPECT_EQ(table.FindByPrimaryKey("x"), nullptr);
    EXPECT_EQ(table.GetByPrimaryKey("y"), nullptr);
    EXPECT_TRUE(table.HasPrimaryKey("1"));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{TableFileExceptionType::NotFoundRow, {"9"}},
                                                {TableFileExceptionType::NotFoundPrimaryKey, {"y"}}}));
}

// The message is the kind's name, a dash and the argument. With no hook set, a duplicate key stops
// the load itself, before any lookup is made.
TEST_F(TableFileTest, WithoutHookAReportThrows) {
    TableFile<> table("id\nd\n1\n");
    try {
        table.GetRow(9);
        FAIL() << "no exception";
    } catch (const TableFileException& e) {
        EXPECT_EQ(e.Kind(), TableFileExceptionType::NotFoundRow);
        EXPECT_STREQ(e.what(), "NotFoundRow - 9");
    }
    try {
        TableFile<>::LoadFromString("id\nd\n1\t2\n1\n");
        FAIL() << "no exception";
    } catch (const TableFileException& e) {
        EXPECT_STREQ(e.what(), "DuplicatedKey - 1");
    }
    EXPECT_THROW(TableFile<>::LoadFromString("a"), TableFileException);
    // More definitions than headers gives a standard exception instead of one of the table's
    // report kinds.
    EXPECT_THROW(TableFile<>::LoadFromString("a\nd\te\n"), std::invalid_argument);
}

// The global hook is static and sees the reports of every table, while the other belongs to one
// config. The config has no content, so building the table reports nothing and GetRow(1) causes
// the first two entries.
TEST_F(TableFileTest, GlobalHookRunsBeforeTheTablesOwn) {
    std::vector<std::string> order;
    TableFileStaticConfig::GlobalExceptionEvent = [&](auto, const auto&) { order.push_back("global"); };
    TableFileConfig config;
    config.OnExceptionEvent = [&](auto, const auto&) { order.push_back("table"); };
    TableFile<> table(config);
    table.GetRow(1);
    EXPECT_EQ(order, (std::vector<std::string>{"global", "table"}));
    // The global hook alone is enough to keep going.
    TableFile<> other("a\n");
    // This table has no hook of its own, so its missing definition line adds one entry, from the
    // global hook, and does not throw.
    EXPECT_EQ(order.size(), 3u);
}

// A row accepts a 0-based index or a header name. With two cells, index 2 is the first one out of
// range. Unlike QTabFile, which returns an empty string for a missing column, both forms throw.
TEST_F(TableFileTest, RowIndexersNameTheirFailure) {
    auto table = TableFile<>::LoadFromString("a\tb\nd\n1\t2\n");
    auto row = table->GetRow(1);
    EXPECT_EQ((*row)[1], "2");
    row->Set("a", "x");
    EXPECT_EQ(row->Get(0), "x");
    auto message = [](auto fn) {
        try {
            fn();
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { (void)(*row)[2]; }), "Overflow index `2`");
    EXPECT_EQ(message([&] { (void)(*row)[-1]; }), "Overflow index `-1`");
    EXPECT_EQ(message([&] { (void)row->Get("zz"); }), "not found header: zz");
}

// A row class filled by the table's automatic parsing.
class ItemRow : public TableRow {
public:
    using TableRow::TableRow;
    // The starting values of -1 differ from anything the test data would store, so a field that
    // was left alone can be recognised.
    int id = -1;
    std::string name;
    std::vector<std::string> tags;
    bool rare = false;
    std::map<std::string, int> costs;
    int weight = -1;
    int missing = -1;
    float shape = -1;

    // Turns on the filling of the fields listed by AutoFields; no Parse override is needed.
    bool IsAutoParse() const override { return true; }
    // This name appears as the first argument of a missing header report.
    std::string_view RowTypeName() const override { return "ItemRow"; }
    // Ties a header name and a type name to a field. The fields are bound by reference, so the
    // list belongs to this one row object and must be built anew for each row. The type name picks
    // the converter by putting "Get_" in front, so it must match a known converter, as "Vector3"
    // does not.
    std::vector<TableRowField> AutoFields() override {
        return {TableRowField::Of("id", "int", id),
                TableRowField::Of("name", "string", name),
                TableRowField::Of("tags", "string_array", tags),
                TableRowField::Of("rare", "bool", rare),
                TableRowField::Of("costs", "Dictionary_string_int", costs),
                TableRowField::Of("weight", "Int32", weight),
                TableRowField::Of("missing", "int", missing),
                TableRowField::Of("shape", "Vector3", shape)};
    }
};

// The weight cell is empty, so the third part of its definition "int,,5" supplies 5. Arrays keep
// empty items, so "a,,b" gives three, but dictionaries skip them and let a later key win: gold
// goes from 2 to 4.
TEST_F(TableFileTest, AutomaticParsingFillsFieldsAndReportsGaps) {
    Recorder rec;
    TableFile<ItemRow> table(rec.Config("id\tname\ttags\trare\tcosts\tweight\tshape\n"
                                        "int\tstring\tstring[]\tbool\tdict\tint,,5\tv3\n"
                                        "3\tsword\ta,,b\tTRUE\tgold:2,,iron:1,gold:4\t\t\n"));
    auto row = table.GetByPrimaryKey("3");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, 3);
    EXPECT_EQ(row->name, "sword");
    EXPECT_EQ(row->tags, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(row->rare);
    EXPECT_EQ(row->costs, (std::map<std::string, int>{{"gold", 4}, {"iron", 1}}));
    EXPECT_EQ(row->weight, 5);
    EXPECT_EQ(row->missing, -1);
    // Reports come in the order of the field list. The hook lets parsing go on, so the missing
    // header does not hide the unknown type after it.
    EXPECT_EQ(rec.reports,
              (std::vector<Report>{{TableFileExceptionType::NotFoundHeader, {"ItemRow", "missing"}},
                                   {TableFileExceptionType::NotFoundGetMethod, {"Get_Vector3"}}}));
}

// A row class with its own parse and key.
class NamedRow : public TableRow {
public:
    using TableRow::TableRow;
    std::string key;
    // A line with one cell has no second column, so the size is checked before the index is used.
    void Parse(std::span<const std::string_view> cells) override { key = cells.size() > 1 ? cells[1] : ""; }
    // Returning no value means the row has no key. The view points into the key member, so it is
    // valid only as long as that string is unchanged.
    std::optional<std::string_view> PrimaryKey() const override {
        return key.empty() ? std::nullopt : std::optional<std::string_view>(key);
    }
};

// Row 2 has an empty key cell. It cannot be found by key, not even by its first cell "2", but it
// remains in GetAll.
TEST_F(TableFileTest, CustomParseChoosesTheKey) {
    TableFile<NamedRow> table("n\tkey\nd\td\n1\tx\n2\t\n3\ty\n");
    EXPECT_EQ(table.GetByPrimaryKey("y")->RowNumber, 3);
    EXPECT_FALSE(table.HasPrimaryKey("2"));
    EXPECT_EQ(table.GetAll().size(), 3u);
}

// The second argument is the default and is used when the cell is empty; with both empty the
// number is 0. Unlike QTabFile's getters, a bad cell throws: "1.5" is not cut to 1, and
// 2147483648, one above the largest int, does not fall back to 0.
TEST_F(TableFileTest, ConvertersUseTheDefaultForEmptyCells) {
    EXPECT_EQ(TableRowParser::Get_int("", ""), 0);
    EXPECT_EQ(TableRowParser::Get_int("", "12"), 12);
    EXPECT_EQ(TableRowParser::Get_int(" -3 ", "12"), -3);
    EXPECT_EQ(TableRowParser::Get_int("2147483647", ""), 2147483647);
    EXPECT_THROW(TableRowParser::Get_int("2147483648", ""), std::invalid_argument);
    EXPECT_THROW(TableRowParser::Get_int("1.5", ""), std::invalid_argument);
    EXPECT_THROW(TableRowParser::Get_uint("-1", ""), std::invalid_argument);
    EXPECT_EQ(TableRowParser::Get_uint("4294967295", ""), 4294967295u);
    EXPECT_EQ(TableRowParser::Get_float("", "2.5"), 2.5f);
    EXPECT_EQ(TableRowParser::Get_double("0.1", ""), 0.1);
    EXPECT_EQ(TableRowParser::Get_String("", "d"), "d");

    struct BoolCase {
        std::string value, def;
        bool expected;
    } bools[] = {{" TRUE ", "", true}, {"False", "1", false}, {"2", "", true},   {"0", "", false},
                 {"", "1", true},      {"", "", false},       {"", "true", true}};
    for (const auto& c : bools) {
        EXPECT_EQ(TableRowParser::Get_bool(c.value, c.def), c.expected) << "'" << c.value << "'";
    }
    EXPECT_THROW(TableRowParser::Get_bool("yes", ""), std::invalid_argument);
    // An empty cell gives a list with one empty item, not an empty list.
    EXPECT_EQ(TableRowParser::Get_string_array("", ""), (std::vector<std::string>{""}));
    // ":2" has no key and "3" has no value, so both are skipped and one pair is left. The outer
    // parentheses keep the comma between the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((TableRowParser::GetDictionary<int, double>("1:0.5,:2,3", "")),
              (std::map<int, double>{{1, 0.5}}));
    EXPECT_EQ(TableRowParser::ConvertString<bool>("true"), true);
}

// NewColumn returns a 1-based number, but a row's Set counts from 0, so r3->Set(0, "3") fills the
// column that was returned as 1.
TEST_F(TableFileTest, WriterRoundTripsThroughBothReaders) {
    TempFolder temp;
    TabFileWriter writer;
    EXPECT_EQ(writer.NewColumn("id", "int,0"), 1);
    EXPECT_EQ(writer.NewColumn("text"), 2);
    try {
        writer.NewColumn("");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Null Col Name : ");
    }
    auto r1 = writer.NewRow();
    r1->Set("id", "1");
    r1->Set("text", "潮汐");
    writer.NewRow();
    auto r3 = writer.NewRow();
    r3->Set(0, "3");
    EXPECT_EQ(r3->RowNumber, 3);
    // A new row starts with one empty cell for each column, so it can be written with nothing set.
    EXPECT_EQ(writer.GetRow(2)->Values, (std::vector<std::string_view>{"", ""}));
    EXPECT_EQ(writer.GetRow(4), nullptr);
    // Header and definition cells are each followed by a tab, while the cells of a row are joined
    // by tabs. The empty second row therefore becomes a single tab and is kept.
    EXPECT_EQ(writer.ToString(), "id\ttext\t\r\nint,0\t\t\r\n1\t潮汐\r\n\t\r\n3\t\r\n");

    ASSERT_TRUE(writer.Save(temp.path / "w.txt"));
    // Save puts a byte order mark in front; ToString does not include it.
    EXPECT_EQ(temp.Read("w.txt").substr(0, 3), "\xEF\xBB\xBF");

    // The trailing tab after the last header adds an empty column name.
    auto back = TableFile<>::LoadFromFile(temp.path / "w.txt");
    EXPECT_EQ(back->GetHeight(), 3);
    EXPECT_EQ((*back->GetByPrimaryKey("1"))["text"], "潮汐");
    EXPECT_EQ(back->GetHeaders().at("id").HeaderMeta, "int,0");
    auto q = QTabFile::LoadFromFile(temp.path / "w.txt");
    EXPECT_EQ(q->GetString(1, "text"), "潮汐");
    EXPECT_EQ(q->GetInteger(3, "id"), 3);

    EXPECT_TRUE(writer.RemoveRow(2));
    // Row 3 does not move up into the gap; if it did, this second call would find a row to remove.
    EXPECT_FALSE(writer.RemoveRow(2));
    EXPECT_EQ(writer.ToString(), "id\ttext\t\r\nint,0\t\t\r\n1\t潮汐\r\n3\t\r\n");

    // QTabFile's own writer, read back by TableFile.
    ASSERT_TRUE(q->Save(temp.path / "q.txt"));
    auto again = TableFile<>::LoadFromFile(temp.path / "q.txt");
    // QTabFile leaves out rows whose cells are all empty, so the three rows become two and the old
    // row 3 is now row 2.
    EXPECT_EQ(again->GetHeight(), 2);
    EXPECT_EQ((*again->GetRow(2))[0], "3");
}

// A failed save throws here, whereas QTabFile::Save returns false, so the two writers need
// different handling by their callers.
TEST_F(TableFileTest, WriterSaveFailureNamesTheCause) {
    TempFolder temp;
    temp.Write("blocker", "x");
    TabFileWriter writer;
    writer.NewColumn("a");
    try {
        writer.Save(temp.path / "blocker" / "w.txt");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // Only the start of the message is compared, so the text after it may differ between
        // systems.
        EXPECT_TRUE(std::string(e.what()).starts_with("可能文件正在被Excel打开?")) << e.what();
    }
}

} // namespace
