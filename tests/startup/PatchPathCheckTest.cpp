#include "startup/PatchPathCheck.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Links met along the paths of one list, each folder looked at once: links inside are followed, links out
// refuse every path through them, and a checker's remembered folders give the answers of a fresh one.
TEST(PatchPathCheck, LinksAlongThePathsDecideOncePerFolder) {
    const fs::path base = fs::temp_directory_path() / ("path-check-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path doc = base / "doc";
    fs::create_directories(doc / "sub");
    fs::create_directories(base / "outside");
    std::ofstream(base / "outside" / "f.q") << "x";
    fs::create_symlink(doc / "sub", doc / "in");
    fs::create_symlink(base / "outside", doc / "sub" / "out");
    fs::create_symlink(base / "outside" / "f.q", doc / "fileout.q");
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {{"in/a.q", true},     {"sub/a.q", true},      {"in/out/a.q", false}, {"sub/out/a.q", false},
                 {"fileout.q", false}, {"new/deep/a.q", true}, {"in/../a.q", false},  {"sub/out", false}};
    PatchPathCheck list(doc.string() + "/");
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            EXPECT_EQ(list.Accepts(c.path), c.accepted) << c.path << " pass " << pass;
            EXPECT_EQ(PatchPathCheck(doc.string()).Accepts(c.path), c.accepted) << c.path;
        }
    }
    EXPECT_FALSE(PatchPathCheck("relative/doc").Accepts("a.q"));
    fs::remove_all(base);
}
