/*
 * Checks the text parsers for the bundle index files, each a plain function from text to a
 * container. They differ in which line breaks they accept and in how they treat blank lines, and
 * the cases pin those differences down.
 */
#include "foundation/loaders/BundleIndexFiles.h"

#include <gtest/gtest.h>

namespace {

using Quern::BundleIndexFiles;
using Map = std::map<std::string, std::string>;

TEST(IndexFilesTest, PackInfoSectionsAndLineBreaks) {
    struct Case {
        const char* text;
        Map expected;
    };
    // A line starting with :: names the bundle for the lines after it, and lines before the first
    // such header are ignored. An empty line ends the parse, so t.q is lost in the fourth case and
    // a leading break yields nothing. A header with no name drops its lines until the next header.
    // For a repeated asset the later section wins.
    const Case cases[] = {
        {"::shared.q\na.png\nb.png", {{"a.png", "shared.q"}, {"b.png", "shared.q"}}},
        {"::shared.q\r\na.png\rb.png\r\n", {{"a.png", "shared.q"}, {"b.png", "shared.q"}}},
        {"before.png\n::s.q\na.png", {{"a.png", "s.q"}}},
        {"::s.q\na.png\n\n::t.q\nb.png", {{"a.png", "s.q"}}},
        {"::s.q\r\n\r\n::t.q\nb.png", {}},
        {"::s.q\na.png\n::\nb.png\n::t.q\nc.png", {{"a.png", "s.q"}, {"c.png", "t.q"}}},
        {"::s.q\na.png\n::t.q\na.png", {{"a.png", "t.q"}}},
        {"::s.q\nUI/Big.png", {{"UI/Big.png", "s.q"}}},
        {"", {}},
        {"\n::s.q\na.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BundleIndexFiles::ParsePackInfo(c.text), c.expected);
    }
}

TEST(IndexFilesTest, CurFilesSplitAtCrLfOnly) {
    using List = std::vector<std::string>;
    EXPECT_EQ(BundleIndexFiles::ParseCurFiles("lua64/a.q\r\nb.q\r\n"), (List{"lua64/a.q", "b.q"}));
    // A lone line feed or carriage return stays inside the entry; empty pieces between CR LF pairs
    // are dropped.
    EXPECT_EQ(BundleIndexFiles::ParseCurFiles("a.q\nb.q\n"), (List{"a.q\nb.q\n"}));
    EXPECT_EQ(BundleIndexFiles::ParseCurFiles("\r\n\r\na.q\r\n\r\n"), (List{"a.q"}));
    EXPECT_EQ(BundleIndexFiles::ParseCurFiles("a.q\rb.q"), (List{"a.q\rb.q"}));
    EXPECT_TRUE(BundleIndexFiles::ParseCurFiles("").empty());
}

TEST(IndexFilesTest, SceneFilesFromPatchInfo) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const std::string text = "scenes/battles/b01.scene.q|abc|12\n"
                             "ui/main.prefab.q|def|3\n"
                             "\n"
                             "town.scene.q\n"
                             "scenes/x.scene.q.bak|1\r\n";
    // The path is the text before the first bar, or the whole line if there is none. It must end
    // in .scene.q; the .q is cut off and the bare file name becomes the first of the pair. The
    // .bak line ends otherwise and is left out.
    EXPECT_EQ(BundleIndexFiles::ParseSceneFiles(text, "\n", ".scene"),
              (Pairs{{"b01", "scenes/battles/b01.scene"}, {"town", "town.scene"}}));
    EXPECT_TRUE(BundleIndexFiles::ParseSceneFiles("a.scene.q", "\n", ".level").empty());
}

} // namespace
