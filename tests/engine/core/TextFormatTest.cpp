/*
 * Checks Format against a table of patterns, arguments and expected texts, then checks that
 * unusable patterns throw std::invalid_argument.
 */
#include "engine/core/TextFormat.h"

#include <gtest/gtest.h>
#include <stdexcept>

using Engine::FormatArg;
using Engine::TextFormat;

// Ties round away from zero: -1.25 gives "-1.3" and 0.25 gives "0.3". 0.95 gives "0.9" because the
// nearest double lies slightly below 0.95. A negative value that rounds to zero loses its sign,
// and an empty argument formats as no text.
TEST(TextFormatTest, PatternsAndDefaults) {
    struct Case {
        const char* pattern;
        FormatArg arg;
        const char* expected;
    } cases[] = {
        {"{0}", 5, "5"},
        {"{0}", 1.5f, "1.5"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", 1e20, "1E+20"},
        {"{0}", true, "True"},
        {"{0}", "text", "text"},
        {"{0}", FormatArg(), ""},
        {"{0:0.0##}", 2.0, "2.0"},
        {"{0:0.0##}", 2.12345, "2.123"},
        {"{0:0.0##}", 2.1, "2.1"},
        {"{0:0.0000}", 3.14159265, "3.1416"},
        {"{0:00}", 7, "07"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:0.00}", -0.001, "0.00"},
        {"{0:0.0}", -1.25, "-1.3"},
        {"{0:0.0}", 0.95, "0.9"},
        {"{0:0}", 9.5, "10"},
        {"{0:F1}", 0.25, "0.3"},
        {"{0:D3}", 42, "042"},
        {"{0:F2}", 2.5, "2.50"},
        {"{0:N0}", 1234.5, "1,235"},
        {"[{0,4}]", 7, "[   7]"},
        {"[{0,-4}]", 7, "[7   ]"},
        {"{{{0}}}", 1, "{1}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::Format(c.pattern, c.arg), c.expected) << c.pattern;
    }
    EXPECT_EQ(TextFormat::Format("{1}-{0}", "a", "b"), "b-a");
}

// Covers an index with no argument, unpaired braces, a name instead of an index, a width that is
// not a number and an unknown format letter.
TEST(TextFormatTest, BadPatternsThrow) {
    for (const char* bad : {"{1}", "{", "}", "{x}", "{0,a}", "{0:0.0q}"}) {
        EXPECT_THROW(TextFormat::Format(bad, 1), std::invalid_argument) << bad;
    }
}
