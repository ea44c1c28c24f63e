/*
 * Checks the tab-separated version file: a header line of column names, a definition line, then
 * one data row. Parse finds values by column name, fills defaults for what is absent and can
 * report a fault through an optional string; ToText writes a form that Parse reads back.
 */
#include "foundation/patch/VersionFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A version file with the header line repeated as its definition line.
std::string Text(const std::vector<std::string>& header, const std::vector<std::string>& row) {
    std::string out;
    // The header goes in twice because Parse expects a definition line before the data; these
    // tests don't depend on what it holds.
    for (const auto* line : {&header, &header, &row}) {
        for (std::size_t i = 0; i < line->size(); ++i) {
            out += (i ? "\t" : "") + (*line)[i];
        }
        out += "\n";
    }
    return out;
}

} // namespace

TEST(VersionFileTest, ColumnsAreReadByNameInAnyOrder) {
    const auto a =
        Quern::VersionFile::Parse(Text({"rvn", "download", "version", "baseRvn", "headMark", "extra"},
                                       {"12", "http://h", "v12", "3", "hm", "x"}));
    // The same columns reversed must give equal values, and the unknown "extra" column is ignored.
    const auto b =
        Quern::VersionFile::Parse(Text({"extra", "headMark", "baseRvn", "version", "download", "rvn"},
                                       {"x", "hm", "3", "v12", "http://h", "12"}));
    for (const auto& v : {a, b}) {
        EXPECT_EQ(v.rvn, 12);
        EXPECT_EQ(v.download, "http://h");
        EXPECT_EQ(v.version, "v12");
        EXPECT_EQ(v.baseRvn, 3);
        EXPECT_EQ(v.headMark, "hm");
        EXPECT_EQ(v.minEngineRvn, 0);
    }
    // A fraction is cut, so "4.9" gives 4. Unreadable text in patchCompressed gives 0, the same as
    // an absent column.
    const auto c = Quern::VersionFile::Parse(Text({"rvn", "patchCompressed"}, {"4.9", "junk"}));
    EXPECT_EQ(c.rvn, 4);
    EXPECT_EQ(c.patchCompressed, 0);
    EXPECT_EQ(c.baseRvn, 0);
    EXPECT_EQ(c.spMark, "");
}

TEST(VersionFileTest, WrittenTextReadsBackAndFaultsAreNamed) {
    Quern::VersionFile v;
    v.rvn = 7;
    v.version = "v7";
    v.publisherKey = std::string(64, 'a');
    // Starts non-empty so that the check below proves a successful Parse clears it.
    std::string fault = "unset";
    const auto back = Quern::VersionFile::Parse(v.ToText(), &fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(back.rvn, 7);
    EXPECT_EQ(back.version, "v7");
    EXPECT_EQ(back.publisherKey, v.publisherKey);
    // An empty key is left out altogether, column name included.
    EXPECT_EQ(Quern::VersionFile{}.ToText().find("publisherKey"), std::string::npos);

    struct Case {
        std::string text;
        std::string fault;
    };
    // The first three texts each stop one line later than the one before. Unlike patchCompressed,
    // an rvn that can't be read is reported as a fault.
    for (const auto& c : std::vector<Case>{{"", "no header line"},
                                           {"rvn\n", "no definition line"},
                                           {"rvn\nint\n", "no data row"},
                                           {"version\nstring\nv2\n", "no rvn column"},
                                           {"rvn\nint\nlatest\n", "rvn is no whole number"}}) {
        Quern::VersionFile::Parse(c.text, &fault);
        EXPECT_EQ(fault, c.fault) << c.text;
    }
}
