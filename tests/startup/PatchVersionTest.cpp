/*
 * Checks how patch lists are split, which server paths are accepted and how package files reach
 * the document folder. The list test calls static functions without a fixture; the others start a
 * game over the fixture's folders. Package contents are written before the game starts, because
 * the later load and copy steps read them.
 */
#include "PatchFixture.h"

#include <fstream>

namespace {

class PatchVersionTest : public PatchFixture {};

} // namespace

TEST(PatchVersionFormat, PatchListFieldsComeInTriples) {
    struct Case {
        std::string text;
        std::size_t fields;
        bool valid;
    };
    // Empty fields are dropped before counting, so "a||m|1||" has 3. A trailing newline is a field
    // of its own, which makes 4 and breaks the triple. An empty list has 0 fields and is valid.
    for (const auto& c : std::vector<Case>{{"a|m|1|b|n|2", 6, true},
                                           {"a|m|1|b", 4, false},
                                           {"a||m|1||", 3, true},
                                           {"a|m|1|\n", 4, false},
                                           {"", 0, true}}) {
        const auto fields = Game::SplitPatchInfo(c.text);
        EXPECT_EQ(fields.size(), c.fields) << c.text;
        EXPECT_EQ(Game::CheckPatchInfoFiles(fields.size()), c.valid) << c.text;
    }
}

TEST_F(PatchVersionTest, ServerPathsAreAcceptedOnlyInsideTheBundleFolder) {
    Game& game = StartGame();
    std::filesystem::create_directories(root / "outside");
    std::filesystem::create_symlink(root / "outside", Doc() / "link");
    // Two dots inside a name, as in x..y, are accepted; only a whole ".." component is refused.
    for (const char* good : {"a.q", "ui/b/c.q", "x..y/z.txt"}) {
        EXPECT_TRUE(game.IsAcceptedPatchPath(good)) << good;
    }
    // The last path is well formed as text and is refused because "link" leads out of the document
    // folder.
    for (std::string bad : {"", "/abs.q", "../up.q", "a/../b.q", "./a.q", "a//b.q", "a/", "a\\b.q", "c:x.q",
                            "link/escaped.q"}) {
        EXPECT_FALSE(game.IsAcceptedPatchPath(bad)) << bad;
    }
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would be just "a".
    EXPECT_FALSE(game.IsAcceptedPatchPath(std::string("a\0b.q", 5)));
}

TEST_F(PatchVersionTest, PackageFilesReachTheDocumentFolder) {
    MakePackage(V(5), {{"proto/a.pb", "PB"}, {"b.q", "B"}});
    std::ofstream(PackageBundles() / "cur_files_info.txt", std::ios::app) << "proto/a.pb\nb.q\n";
    Game& game = StartGame();
    game.LoadPkgPatchVersion();
    EXPECT_EQ(game.pkgPv.rvn, 5);
    EXPECT_EQ(LuaEngine::GameConst::pkgOrigRvn, 5);
    game.UpdatePkgVerDoc();
    EXPECT_EQ(DocText("package_version"), "build-1");
    // Being in the package and on the list is not enough: b.q stays behind, while the .pb file is
    // copied along with its subfolder.
    game.CopyOnePb("b.q");
    EXPECT_EQ(DocText("b.q"), "<absent>");
    game.CopyOnePb("proto/a.pb");
    EXPECT_EQ(DocText("proto/a.pb"), "PB");
    Write(Doc() / "patch_version", "old");
    game.StartRoutine(game.OnCopyPb());
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(DocText("patch_version"), VersionText(V(5)));
}
