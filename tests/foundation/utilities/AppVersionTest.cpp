/*
 * Checks how a dotted version text is split into numbers, a type and a description, and how the
 * result prints, compares and hashes. The cases are tables of literal inputs with their expected
 * results, so a new case is one more row. Build counts in equality but is left out of ToString, so
 * two versions that print alike can still differ.
 */
#include "foundation/AppVersion.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <unordered_set>

namespace {

using Quern::AppVersion;

struct ParseCase {
    const char* text;
    std::uint32_t major, minor, patch, build;
    const char* type;
    const char* desc;
    const char* printed;
};

TEST(AppVersionTest, ParsesNumbersTypeAndDescription) {
    // The fifth part is the type, the sixth is dropped, and what follows is the description with
    // its dots kept, so the row ending in "skipped.rc.7" yields "rc.7". Absent numbers read as 0.
    const ParseCase cases[] = {
        {"", 0, 0, 0, 0, "unknown", "", "0.0.0"},
        {"1", 1, 0, 0, 0, "unknown", "", "1.0.0"},
        {"1.2", 1, 2, 0, 0, "unknown", "", "1.2.0"},
        {"1.2.3", 1, 2, 3, 0, "unknown", "", "1.2.3"},
        {"1.2.3.4", 1, 2, 3, 4, "unknown", "", "1.2.3"},
        {"1.2.3.4.beta", 1, 2, 3, 4, "beta", "", "1.2.3"},
        {"1.2.3.4.beta.skipped", 1, 2, 3, 4, "beta", "", "1.2.3"},
        {"1.2.3.4.beta.skipped.rc.7", 1, 2, 3, 4, "beta", "rc.7", "1.2.3.rc.7"},
        {"4294967295.0.0.1", 4294967295u, 0, 0, 1, "unknown", "", "4294967295.0.0"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const AppVersion v(c.text);
        EXPECT_EQ(v.Major, c.major);
        EXPECT_EQ(v.Minor, c.minor);
        EXPECT_EQ(v.Patch, c.patch);
        EXPECT_EQ(v.Build, c.build);
        EXPECT_EQ(v.VersionType, c.type);
        EXPECT_EQ(v.VersionDesc, c.desc);
        EXPECT_EQ(v.ToString(), c.printed);
    }
}

TEST(AppVersionTest, RejectsPartsThatAreNotNumbers) {
    // A wholly empty text is accepted, but an empty part is not. 4294967296 is one above the
    // 32-bit unsigned maximum.
    for (const char* text : {"1.x", "1..2", "-1.0", "1.2.3.4294967296", "1.2 "}) {
        EXPECT_THROW(AppVersion{text}, std::invalid_argument) << text;
    }
}

TEST(AppVersionTest, ShortFormsAndNumberLimits) {
    const AppVersion v("5.6.7.8");
    EXPECT_EQ(v.ToVersion2(), "5.6");
    EXPECT_EQ(v.ToVersion3(), "5.6.7");
    EXPECT_EQ(v.ToVersion4(), "5.6.7.8");
    // The limit is clamped: -3 still yields one number and 9 yields all four.
    const std::pair<int, std::vector<std::uint32_t>> limits[] = {
        {-3, {5}}, {1, {5}}, {2, {5, 6}}, {3, {5, 6, 7}}, {4, {5, 6, 7, 8}}, {9, {5, 6, 7, 8}}};
    for (const auto& [limit, numbers] : limits) {
        EXPECT_EQ(v.GetVersionNumbers(limit), numbers) << limit;
    }
}

TEST(AppVersionTest, ComparesNumberByNumberUpToTheLimit) {
    struct Case {
        const char* a;
        const char* b;
        int limit;
        int expected;
    };
    // Parts compare as integers, not as text, so 1.10 ranks above 1.9. The type is ignored.
    const Case cases[] = {
        {"1.2.3.4", "1.2.3.4", 4, 0}, {"1.2.3.4", "1.2.3.5", 4, -1}, {"1.2.3.5", "1.2.3.4", 4, 1},
        {"1.2.3.4", "1.2.3.5", 3, 0}, {"1.10", "1.9", 4, 1},         {"2.0", "10.0", 1, -1},
        {"1.3", "1.2.9.9", 2, 1},     {"1.2.0.0.beta", "1.2", 4, 0},
    };
    for (const Case& c : cases) {
        const AppVersion a(c.a), b(c.b);
        EXPECT_EQ(a.CompareTo(&b, c.limit), c.expected) << c.a << " vs " << c.b << " limit " << c.limit;
    }
    EXPECT_EQ(AppVersion("0").CompareTo(nullptr), 1);
    EXPECT_LT(AppVersion("1.2.3.4"), AppVersion("1.2.4"));
    EXPECT_GT(AppVersion("2"), AppVersion("1.99.99.99"));
    EXPECT_EQ(AppVersion("1.2"), AppVersion("1.2.0.0"));
    EXPECT_NE(AppVersion("1.2"), AppVersion("1.2.0.1"));
}

TEST(AppVersionTest, EqualVersionsHashAlike) {
    // The beta entry merges with the first because the type plays no part in equality. Their
    // hashes must agree as well, or the set could keep both.
    std::unordered_set<AppVersion> set{AppVersion("1.2.3.4"), AppVersion("1.2.3.4.beta"),
                                       AppVersion("1.2.3")};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(AppVersion("1.2.3.0")), 1u);
}

} // namespace
