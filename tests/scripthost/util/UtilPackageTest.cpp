/*
 * Checks how helpers choose between the files shipped in the package folder and those in the
 * document folder. Each test writes different content to the two places, so the returned text or
 * path shows which one was used. Version texts and proto files can come from either folder, the
 * copy helper moves listed files from the package into the document folder, and the proto paths
 * also depend on modes kept in PlayerPrefs.
 */
#include "ScriptRootFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/settings/GameConst.h"
#include "scripthost/Util.h"

#include <gtest/gtest.h>

using LuaEngine::Util;
using Quern::QResourceModule;

namespace {

class UtilPackageTest : public ScriptRootFixture {
protected:
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns an empty text when the file can't be opened, so a file that wasn't copied shows up
    // as a failed comparison.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::filesystem::path Package() { return QResourceModule::BundlesPathWithoutFileProtocol(); }
    static std::filesystem::path Doc() { return QResourceModule::DocumentResourcesPathWithoutFileProtocol(); }
};

TEST_F(UtilPackageTest, VersionFilesAsTextFromScript) {
    // The numbers 12 and 15 tell the package copy and the document copy apart.
    Write(Package() / "patch_version", "rvn\tspMark\n12\tpkg\n");
    Write(Doc() / "patch_version", "rvn\tspMark\n15\tdoc\n");
    StartScripts();
    EXPECT_EQ(Text("LuaEngine.Util.GetStreamingAssetsPatchVersion('')"), "rvn\tspMark\n12\tpkg\n");
    EXPECT_EQ(Text("LuaEngine.Util.GetDocumentPatchVersion('')"), "rvn\tspMark\n15\tdoc\n");
    // Even though the text passed in isn't used for the result, the argument must be there for the
    // call to match.
    EXPECT_THROW(Run("LuaEngine.Util.GetDocumentPatchVersion()"), Engine::LuaException)
        << "the output text takes a placeholder";

    // With the document copy gone, the same call returns the package text with 12 instead of
    // failing.
    std::filesystem::remove(Doc() / "patch_version");
    EXPECT_EQ(Text("LuaEngine.Util.GetDocumentPatchVersion('')"), "rvn\tspMark\n12\tpkg\n")
        << "the loader falls back to the package copy";
}

TEST_F(UtilPackageTest, CopiesTheLocalFileListIntoTheDocumentFolder) {
    // The list has Windows line ends, so the carriage return must not become part of a file name;
    // otherwise neither file would be found.
    Write(Package() / "cur_files_info.txt", "proto/a.pb\r\nui/b.q\r\n");
    Write(Package() / "proto/a.pb", "A");
    Write(Package() / "ui/b.q", "B");
    // An older copy is already in place, to show that copying replaces it. The proto folder, by
    // contrast, doesn't exist yet and has to be created.
    Write(Doc() / "ui/b.q", "old");
    Util::CopyFilesFromStreamingAssets2Document();
    EXPECT_EQ(Read(Doc() / "proto/a.pb"), "A");
    EXPECT_EQ(Read(Doc() / "ui/b.q"), "B") << "overwritten";
}

TEST_F(UtilPackageTest, PathsOnTheDesktopPlayer) {
    StartScripts();
    EXPECT_EQ(Text("LuaEngine.Util.AppContentPath()"), QResourceModule::BundlesPathWithoutFileProtocol());
    EXPECT_EQ(Text("LuaEngine.Util.GetRelativePath()"),
              "file://" + Engine::Application::StreamingAssetsPath() + "/");

    const std::string doc = Doc().string();
    EXPECT_EQ(Text("LuaEngine.Util.GetAndCreatePathInDoc()"), doc);
    // The document path already ends in a slash and the helper adds two more on each side of the
    // name. The extra slashes don't matter to the file system, but callers that compare paths as
    // text will see them.
    EXPECT_EQ(Text("LuaEngine.Util.GetAndCreatePathInDoc('shots')"), doc + "//shots//");
    EXPECT_TRUE(std::filesystem::is_directory(doc + "shots"));
}

TEST_F(UtilPackageTest, ProtoPathsFollowTheScriptMode) {
    using LuaEngine::GameConst;
    // With the value at 1 the proto root is the source folder. There is no client path then, so
    // the proto path is built from that root without looking for a file on disk, and "Proto" keeps
    // its capital.
    Engine::PlayerPrefs::SetInt(GameConst::LuaBundleModeStr, 1);
    EXPECT_EQ(Util::ProtoRootPath(), "Assets/_Code/.LuaCode");
    EXPECT_FALSE(Util::AuxGetClientPath("Lua/Proto/x.pb"));
    EXPECT_EQ(Util::AuxGetPbPath("x.pb"), "Assets/_Code/.LuaCode/Proto/x.pb");

    // With the value at 0 the update mode decides the root: 0 gives the package folder, 1 the
    // document folder.
    Engine::PlayerPrefs::SetInt(GameConst::LuaBundleModeStr, 0);
    Engine::PlayerPrefs::SetInt(GameConst::UpdateModeStr, 0);
    EXPECT_EQ(Util::ProtoRootPath(), Package().string() + "lua/");
    Engine::PlayerPrefs::SetInt(GameConst::UpdateModeStr, 1);
    EXPECT_EQ(Util::ProtoRootPath(), Doc().string() + "lua/");

    Write(Package() / "lua/proto/x.pb", "pkg");
    // The root is now the document folder, but the file exists in the package alone, so the search
    // falls through to it. "X.pb" is found as "x.pb".
    EXPECT_EQ(Util::AuxGetPbPath("X.pb"), (Package() / "lua/proto/x.pb").string()) << "lower-cased";
    Write(Doc() / "lua/proto/x.pb", "doc");
    EXPECT_EQ(Util::AuxGetClientPath("Lua/Proto/x.pb"), (Doc() / "lua/proto/x.pb").string())
        << "the data-folder copy first";
}

} // namespace
