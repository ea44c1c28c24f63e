#include "PatchFixture.h"

#include <fstream>

namespace {

std::string Text(const std::vector<std::string>& header, const std::vector<std::string>& row) {
    std::string out;
    for (const auto* line : {&header, &header, &row}) {
        for (std::size_t i = 0; i < line->size(); ++i) {
            out += (i ? "\t" : "") + (*line)[i];
        }
        out += "\n";
    }
    return out;
}

class PatchVersionTest : public PatchFixture {};

} // namespace

TEST(PatchVersionFormat, ColumnsAreReadByNameInAnyOrder) {
    const auto a = Game::GetVerFromTxt(Text({"rvn", "download", "version", "baseRvn", "headMark", "extra"},
                                            {"12", "http://h", "v12", "3", "hm", "x"}));
    const auto b = Game::GetVerFromTxt(Text({"extra", "headMark", "baseRvn", "version", "download", "rvn"},
                                            {"x", "hm", "3", "v12", "http://h", "12"}));
    for (const auto& v : {a, b}) {
        EXPECT_EQ(v.lcr, 12);
        EXPECT_EQ(v.download, "http://h");
        EXPECT_EQ(v.versionPath, "v12");
        EXPECT_EQ(v.baseRvn, 3);
        EXPECT_EQ(v.headMark, "hm");
        EXPECT_EQ(v.minEngineRvn, 0);
    }
    const auto c = Game::GetVerFromTxt(Text({"rvn", "patchCompressed"}, {"4.9", "junk"}));
    EXPECT_EQ(c.lcr, 4);
    EXPECT_EQ(c.patchCompressed, 0);
    EXPECT_EQ(c.baseRvn, 0);
    EXPECT_EQ(c.spMark, "");
}

TEST(PatchVersionFormat, PatchListFieldsComeInTriples) {
    struct Case {
        std::string text;
        std::size_t fields;
        bool valid;
    };
    for (const auto& c : std::vector<Case>{{"a|m|1|b|n|2", 6, true},
                                           {"a|m|1|b", 4, false},
                                           {"a||m|1||", 3, true},
                                           {"a|m|1|\n", 4, false},
                                           {"", 0, true}}) {
        const auto fields = Game::SplitPatchInfo(c.text);
        EXPECT_EQ(fields.size(), c.fields) << c.text;
        EXPECT_EQ(Game::CheckPatchInfoFiles(&fields), c.valid) << c.text;
    }
    EXPECT_FALSE(Game::CheckPatchInfoFiles(nullptr));
}

TEST_F(PatchVersionTest, ServerPathsAreAcceptedOnlyInsideTheBundleFolder) {
    Game& game = StartGame();
    std::filesystem::create_directories(root / "outside");
    std::filesystem::create_symlink(root / "outside", Doc() / "link");
    for (const char* good : {"a.q", "ui/b/c.q", "x..y/z.txt"}) {
        EXPECT_TRUE(game.IsAcceptedPatchPath(good)) << good;
    }
    for (std::string bad : {"", "/abs.q", "../up.q", "a/../b.q", "./a.q", "a//b.q", "a/", "a\\b.q", "c:x.q",
                            "link/escaped.q"}) {
        EXPECT_FALSE(game.IsAcceptedPatchPath(bad)) << bad;
    }
    EXPECT_FALSE(game.IsAcceptedPatchPath(std::string("a\0b.q", 5)));
}

TEST_F(PatchVersionTest, PackageFilesReachTheDocumentFolder) {
    MakePackage(V(5), {{"proto/a.pb", "PB"}, {"b.q", "B"}});
    std::ofstream(PackageBundles() / "cur_files_info.txt", std::ios::app) << "proto/a.pb\nb.q\n";
    Game& game = StartGame();
    game.LoadPkgPatchVersion();
    EXPECT_EQ(game.pkgPv.lcr, 5);
    EXPECT_EQ(LuaEngine::GameConst::pkgOrigRvn, 5);
    game.UpdatePkgVerDoc();
    EXPECT_EQ(DocText("package_version"), "build-1");
    game.CopyOnePb("b.q");
    EXPECT_EQ(DocText("b.q"), "<absent>");
    game.CopyOnePb("proto/a.pb");
    EXPECT_EQ(DocText("proto/a.pb"), "PB");
    Write(Doc() / "patch_version", "old");
    game.StartRoutine(game.OnCopyPb());
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(DocText("patch_version"), VersionText(V(5)));
}
