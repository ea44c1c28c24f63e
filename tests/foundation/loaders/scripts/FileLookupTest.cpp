/*
 * Checks where a Lua script is read from: loose files found through search paths, or bundled text
 * held in memory buffers. The choice depends on BeZip, on the static publish flag and on whether
 * the fixture configures a development build. LuaFileUtils is a shared instance, so each test
 * starts by disposing it and adding one search path to a temporary folder.
 */
#include "engine/script/LuaException.h"
#include "foundation/LuaConst.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/settings/GameConst.h"
#include "support/FrameworkFixture.h"

#include <fstream>

namespace {

class FileLookupTest : public FrameworkFixture {
protected:
    // Virtual so that a derived fixture can choose the build kind before SetUp goes on to create
    // the lookup object.
    virtual bool Development() const { return true; }
    void SetUp() override {
        Configure(Development());
        // Dispose comes before Instance() so that search paths, buffers and flags from an earlier
        // test don't carry over.
        LuaFileUtils::Instance()->Dispose();
        files = LuaFileUtils::Instance();
        folder = root / "loose";
        std::filesystem::create_directories(folder / "logic");
        std::ofstream(folder / "logic" / "game.lua") << "loose";
        files->AddSearchPath(folder.string() + "/?.lua", false);
    }
    void TearDown() override {
        // The flag is static and tests change it, so it is put back for whatever runs next in the
        // process.
        LuaEngine::GameConst::IsPublishVersion = true;
        files->Dispose();
        FrameworkFixture::TearDown();
    }
    std::shared_ptr<LuaFileUtils> files;
    std::filesystem::path folder;
};

} // namespace

TEST_F(FileLookupTest, BufferReplacementRules) {
    struct Step {
        const char* text;
        bool newest;
    };
    // A later buffer replaces an earlier one unless the stored one is marked newest and the later
    // one isn't. In the last case b replaces a, then c is turned away because b is marked.
    struct Case {
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {{{"a", false}, {"b", false}}, "b"},
        {{{"a", true}, {"b", false}}, "a"},
        {{{"a", true}, {"b", true}}, "b"},
        {{{"a", false}, {"b", true}, {"c", false}}, "b"},
    };
    for (const Case& c : cases) {
        // Without this, a buffer marked newest in one case would block the unmarked ones of the
        // next.
        files->ZipMap.clear();
        for (const Step& s : c.steps) {
            files->AddLuaFileBuffer("ui/login", s.text, s.newest);
        }
        // The name differs from the stored one in case and extension, so both must be normalised
        // before the lookup.
        EXPECT_EQ(files->ReadZipFile("UI/Login.lua"), c.expected);
    }
}

TEST_F(FileLookupTest, ReadFileBySourceAndBuildKind) {
    // "logic/game" exists both loose and bundled, so its text shows which source won;
    // "only/bundled" has no loose file and shows whether there is a fallback.
    files->AddLuaFileBuffer("logic/game", "bundled", false);
    files->AddLuaFileBuffer("only/bundled", "bundled", false);
    struct Case {
        bool publish;
        bool beZip;
        const char* name;
        // With the publish flag set, BeZip alone picks the source and a miss isn't retried
        // elsewhere. With it cleared in a development build, loose files win even when BeZip is
        // on, and buffers are the fallback even when it is off.
        std::optional<std::string> expected;
    } cases[] = {
        {true, true, "Logic/Game", "bundled"}, {true, true, "logic/game.lua", "bundled"},
        {true, false, "logic/game", "loose"},  {true, false, "only/bundled", std::nullopt},
        {false, true, "logic/game", "loose"},  {false, false, "only/bundled", "bundled"},
    };
    for (const Case& c : cases) {
        LuaEngine::GameConst::IsPublishVersion = c.publish;
        files->BeZip = c.beZip;
        EXPECT_EQ(files->ReadFile(c.name), c.expected)
            << c.name << " publish=" << c.publish << " zip=" << c.beZip;
    }
}

// A published build keeps its bundled scripts first whatever the publish flag (set by the head code) says.
class ReleaseFileLookupTest : public FileLookupTest {
protected:
    bool Development() const override { return false; }
};

TEST_F(ReleaseFileLookupTest, PublishFlagDoesNotMakeLooseFilesWin) {
    files->AddLuaFileBuffer("logic/game", "bundled", false);
    files->BeZip = true;
    // The same flags give "loose" in the development fixture.
    LuaEngine::GameConst::IsPublishVersion = false;
    EXPECT_EQ(files->ReadFile("logic/game"), "bundled");
}

TEST_F(FileLookupTest, FindFileRules) {
    EXPECT_EQ(files->FindFile(""), "");
    // A rooted name is returned without a check that the file exists; ".lua" is added only if it
    // is lacking.
    EXPECT_EQ(files->FindFile("/abs/x"), "/abs/x.lua") << "rooted names are trusted";
    EXPECT_EQ(files->FindFile("/abs/x.lua"), "/abs/x.lua");
    EXPECT_EQ(files->FindFile("logic/game.lua"), folder.string() + "/logic/game.lua");
    EXPECT_EQ(files->FindFile("logic/none"), std::nullopt);
    EXPECT_FALSE(files->AddSearchPath(folder.string() + "/?.lua", true)) << "already present";
    // True puts the path at the front, where it is searched first; the fixture's false appends.
    EXPECT_TRUE(files->AddSearchPath("/first/?.lua", true));
    EXPECT_EQ(files->SearchPaths.front(), "/first/?.lua");
    EXPECT_EQ(files->GetPackagePath(), ";/first/?.lua;" + folder.string() + "/?.lua;");
    EXPECT_TRUE(files->RemoveSearchPath("/first/?.lua"));
    EXPECT_FALSE(files->RemoveSearchPath("/first/?.lua"));
}

TEST_F(FileLookupTest, FindFileErrorInBundleMode) {
    files->SearchPaths = {"/p1/?.lua", "/p2/?.lua"};
    files->BeZip = true;
    // The bundle name is "lua" plus the folder parts joined by underscores: "a/b/c" gives
    // lua_a_b.q, and "main", having no folder, gives lua.q.
    EXPECT_EQ(
        files->FindFileError("ui/login"),
        "\n\tno file '/p1/ui/login.lua'\n\tno file '/p2/ui/login.lua'\n\tno file 'ui/login' in lua_ui.q");
    EXPECT_EQ(files->FindFileError("main.lua"),
              "\n\tno file '/p1/main.lua'\n\tno file '/p2/main.lua'\n\tno file 'main' in lua.q");
    EXPECT_EQ(files->FindFileError("a/b/c"),
              "\n\tno file '/p1/a/b/c.lua'\n\tno file '/p2/a/b/c.lua'\n\tno file 'a/b/c' in lua_a_b.q");
    EXPECT_EQ(files->FindFileError("/rooted/x"), "/rooted/x");
    files->BeZip = false;
    EXPECT_EQ(files->FindFileError("main"), "\n\tno file '/p1/main.lua'\n\tno file '/p2/main.lua'");
}

TEST_F(FileLookupTest, ConstPaths) {
    EXPECT_EQ(LuaConst::luaBrDirRule(), Engine::Application::DataPath() + "/_Code/.LuaBytecode/?.lua.bytes");
    EXPECT_EQ(LuaConst::luaResDir(), Engine::Application::PersistentDataPath() + "/Android/Lua");
}
