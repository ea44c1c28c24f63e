/*
 * Exercises the file helpers on a small tree in the persistent data folder and checks the limits
 * on where they may work. In the publish setup, calls inside that folder succeed and calls on
 * paths outside it must throw without touching the file there. A second fixture configures a
 * development build, where the same kind of outside path is accepted.
 */
#include "ScriptRootFixture.h"
#include "engine/platform/Application.h"
#include "scripthost/Util.h"

#include <gtest/gtest.h>

using LuaEngine::Util;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, because an ofstream doesn't create them and would fail without
// a message. Binary mode keeps the bytes exact, which the hash check relies on.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class UtilFilesTest : public ScriptRootFixture {
protected:
    void SetUp() override {
        ScriptRootFixture::SetUp();
        dir = fs::path(Engine::Application::PersistentDataPath()) / "work";
        WriteFile(dir / "a.txt", "abc");
        WriteFile(dir / "b.lua", "return 1");
        WriteFile(dir / "sub" / "c.lua", "return 2");
        WriteFile(dir / "sub" / "d.bin", "x");
        // Lies directly under the test root, outside the persistent data folder, as the target
        // that the refused calls must leave alone.
        outside = root / "outside.txt";
        WriteFile(outside, "secret");
    }
    fs::path dir;
    fs::path outside;
};

TEST_F(UtilFilesTest, ListsReadsHashesAndDeletesFromScript) {
    StartScripts();
    Run("Dir = '" + dir.string() + "'");
    EXPECT_EQ(Text("LuaEngine.Util.GetFileText(Dir .. '/a.txt')"), "abc");
    EXPECT_EQ(Text("LuaEngine.Util.md5file(Dir .. '/a.txt')"), "900150983cd24fb0d6963f7d28e17f72");
    // Two entries are a.txt and b.lua: the listing doesn't descend into sub.
    EXPECT_EQ(Text("#LuaEngine.Util.GetFilesName(Dir)"), "2");
    // This search does descend, keeps the .lua files and returns full paths, so a.txt and d.bin
    // are left out.
    EXPECT_EQ(Util::GetLuaFiles(dir.string()),
              (std::vector<std::string>{(dir / "b.lua").string(), (dir / "sub" / "c.lua").string()}));
    // The second argument chooses what counts as existing: true asks for a folder, false for a
    // file, so sub passes just the first check.
    EXPECT_EQ(Text("LuaEngine.Util.Exists(Dir .. '/sub', true)"), "true");
    EXPECT_EQ(Text("LuaEngine.Util.Exists(Dir .. '/sub', false)"), "false");

    // Deleting a file that isn't there must pass without an error.
    Run("LuaEngine.Util.DelFile(Dir .. '/a.txt') LuaEngine.Util.DelFile(Dir .. '/none.txt')");
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    // Emptying removes the nested sub folder as well but keeps Dir itself, which DelDirectory then
    // removes.
    Run("LuaEngine.Util.EmptyDirectory(Dir)");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    Run("LuaEngine.Util.DelDirectory(Dir)");
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(UtilFilesTest, Md5FailureCarriesItsPrefix) {
    try {
        Util::md5file((dir / "missing").string());
        // Reached if the call didn't throw; FAIL records the failure and returns from the test.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
    }
}

TEST_F(UtilFilesTest, PublishBuildsRejectPathsOutsideTheApplicationFolders) {
    const std::string p = outside.string();
    EXPECT_THROW(Util::GetFileText(p), std::runtime_error);
    EXPECT_THROW(Util::Exists(p, false), std::runtime_error);
    EXPECT_THROW(Util::DelFile(p), std::runtime_error);
    EXPECT_THROW(Util::DelDirectory(root.string()), std::runtime_error);
    EXPECT_THROW(Util::EmptyDirectory(root.string()), std::runtime_error);
    EXPECT_THROW(Util::GetFilesName(root.string()), std::runtime_error);
    EXPECT_THROW(Util::GetLuaFiles(root.string()), std::runtime_error);
    EXPECT_THROW(Util::md5file(p), std::runtime_error);
    // This path begins inside the permitted folder and climbs out through its ".." parts, so
    // comparing the start of the raw text would not be enough to refuse it.
    EXPECT_THROW(Util::GetFileText((dir / ".." / ".." / ".." / "outside.txt").string()), std::runtime_error);
    EXPECT_TRUE(fs::exists(outside));
}

class DevelopmentFilesTest : public FrameworkFixture {
protected:
    // Replaces the base SetUp to pass true for a development build. No scene or scripts are
    // needed, as the test calls the helpers directly.
    void SetUp() override { Configure(true); }
};

TEST_F(DevelopmentFilesTest, DevelopmentBuildsAreFree) {
    WriteFile(root / "free.txt", "open");
    EXPECT_EQ(Util::GetFileText((root / "free.txt").string()), "open");
    EXPECT_TRUE(Util::Exists((root / "free.txt").string(), false));
}

} // namespace
