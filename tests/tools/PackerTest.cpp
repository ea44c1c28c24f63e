/*
 * Tests the packer from source folder to finished package. One group of tests opens what was
 * written, the index files, the manifest, the compiled scripts and the Android archive, through
 * the engine's own loaders. The other feeds it broken sources and expects a failing exit code with
 * no output left. Most tests write their own source under the fixture's root; the first reads the
 * package the fixture has already built.
 */
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ZipArchive.h"
#include "support/PackageFixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackerTest : public PackageFixture {};

TEST_F(PackerTest, WritesBundlesManifestAndIndexFiles) {
    const fs::path dir = BundleDir();
    // A line starting with "::" names a shared bundle, and the lines after it are the assets
    // packed into it.
    EXPECT_EQ(ReadAll(dir / "bundle_pack_info.txt"), "::shared.q\ntex/a.png\ntex/icons.png\n");
    const std::string files = ReadAll(dir / "cur_files_info.txt");
    EXPECT_NE(files.find("lua64/logic.luabundle.q\r\nlua64/lua.luabundle.q\r\n"), std::string::npos);
    EXPECT_NE(files.find("ui/main.prefab.q\r\n"), std::string::npos);
    // The first line feed must be the one right after a carriage return. A lone line feed before
    // it, or a file without line breaks, fails the check.
    EXPECT_EQ(files.find('\n', 0), files.find("\r\n") + 1);

    // The manifest sits in a bundle named after the platform in lower case.
    auto manifestBundle = Engine::AssetBundle::LoadFromFile((dir / "linux").string());
    ASSERT_NE(manifestBundle, nullptr);
    auto* manifest = manifestBundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The first bundle needs the shared one loaded with it, while a plain text file depends on
    // nothing.
    EXPECT_EQ(manifest->GetDirectDependencies("ui/main.prefab.q"), std::vector<std::string>{"shared.q"});
    EXPECT_TRUE(manifest->GetDirectDependencies("text/hello.txt.q").empty());

    // Scripts are compiled to bytecode under the names the script host maps to keys.
    auto* logic = Engine::AssetBundle::LoadFromFile((dir / "lua64/logic.luabundle.q").string());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/BundleResources/lua64/Logic/Extra.lua.bytes",
                                        "Assets/BundleResources/lua64/Logic/Game.lua.bytes"}));
    auto* game = logic->LoadAsset<Engine::TextAsset>("Assets/BundleResources/lua64/Logic/Game.lua.bytes");
    ASSERT_NE(game, nullptr);
    // A LuaJIT bytecode dump starts with these three bytes; Lua source text would not.
    EXPECT_TRUE(game->Text().starts_with("\x1bLJ"));
    EXPECT_TRUE(Engine::AssetBundle::LoadFromFile((dir / "scenes/level1.scene.q").string())
                    ->IsStreamedSceneAssetBundle());
}

TEST_F(PackerTest, ScriptOnlySourceNeedsNoLayout) {
    // The source holds a lua folder only, with neither assets nor a layout file.
    const fs::path src = root / "scripts-only";
    fs::create_directories(src);
    fs::copy(fs::path(SALTMARCH_TEST_DIR) / ".." / "content" / "demo" / "lua", src / "lua",
             fs::copy_options::recursive);
    const fs::path out = root / "demo";
    ASSERT_EQ(RunPacker(src, out), 0);
    const std::string files = ReadAll(out / "StreamingAssets/bundles/Linux/cur_files_info.txt");
    // The whole list is compared. It names the index files themselves, the list included, and the
    // manifest bundle beside the two script bundles.
    EXPECT_EQ(files, "bundle_pack_info.txt\r\ncur_files_info.txt\r\nlinux\r\nlua64/logic.luabundle.q\r\n"
                     "lua64/lua.luabundle.q\r\n");
    // With no assets there is no shared bundle to describe, so the file exists but is empty.
    EXPECT_EQ(ReadAll(out / "StreamingAssets/bundles/Linux/bundle_pack_info.txt"), "");
}

TEST_F(PackerTest, TheRunTimesBootstrapScriptsJoinEverySourceThatLacksThem) {
    auto write = [](const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    // Packs a source and loads the bundle of its top-level scripts. The output folder takes its
    // name from the source, so "game" goes to "game-out" and the two sources below do not meet.
    auto rootScripts = [&](const fs::path& src) {
        const fs::path out = root / (src.filename().string() + "-out");
        EXPECT_EQ(RunPacker(src, out), 0);
        return Engine::AssetBundle::LoadFromFile(
            (out / "StreamingAssets/bundles/Linux/lua64/lua.luabundle.q").string());
    };
    const std::string runtime = "Assets/BundleResources/lua64/EngineRuntime.lua.bytes";

    const fs::path game = root / "game";
    write(game / "lua/Main.lua", "function OnLuaInit() end\n");
    write(game / "lua/Logic/Game.lua", "Game = {}\n");
    auto added = rootScripts(game);
    ASSERT_NE(added, nullptr);
    auto names = added->GetAllAssetNames();
    // Sorted, because the order of the names is not what is tested. Logic/Game.lua is not
    // expected, since scripts in that folder go into the logic bundle.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{runtime, "Assets/BundleResources/lua64/Main.lua.bytes"}));
    auto* builtIn = added->LoadAsset<Engine::TextAsset>(runtime);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(builtIn->Text().starts_with("\x1bLJ"));
    // Names used in a script stay readable in its bytecode, so this one serves as the mark of the
    // built-in runtime script.
    EXPECT_NE(builtIn->Text().find("UpdateBeat"), std::string::npos);

    // A source with its own keeps it.
    const fs::path own = root / "own";
    write(own / "lua/Main.lua", "function OnLuaInit() end\n");
    write(own / "lua/EngineRuntime.lua", "OWN_RUNTIME = 1\n");
    auto kept = rootScripts(own);
    ASSERT_NE(kept, nullptr);
    const std::string text = kept->LoadAsset<Engine::TextAsset>(runtime)->Text();
    // The source's own script has the same asset name as the built-in one, so only the content
    // tells which was packed.
    EXPECT_NE(text.find("OWN_RUNTIME"), std::string::npos);
    EXPECT_EQ(text.find("UpdateBeat"), std::string::npos);
}

TEST_F(PackerTest, AndroidPackageIsAZipWithTheBundleFolderUnderAssets) {
    // For Android the output path is a single file, not a folder.
    ASSERT_EQ(RunPacker(FixtureSource(), root / "game.apk", "android"), 0);
    auto apk = Engine::ZipArchive::OpenFile((root / "game.apk").string());
    ASSERT_NE(apk, nullptr);
    EXPECT_TRUE(apk->Contains("assets/bundles/android/android"));
    EXPECT_TRUE(apk->Contains("assets/bundles/android/lua64/lua.luabundle.q"));
    EXPECT_TRUE(apk->Contains("assets/bundles/android/cur_files_info.txt"));
}

TEST_F(PackerTest, BadSourcesFailWithoutOutput) {
    struct Case {
        const char* file;
        const char* content;
    };
    // The cases cover cut-off or malformed JSON, a layout that names an asset not in the source, a
    // layout that is not an object, a profile with a reference to a missing material, and a script
    // with a syntax error.
    const Case cases[] = {
        {"assets/ui/bad.prefab", "{\"name\": "},
        {"assets/Audios/bad.mixer", "{\"groups\": "},
        {"assets/Shaders/bad.shadervariants", "{\"variants\": [}"},
        {"assets/layout.json", "{\"bundles\": [{\"name\": \"x.q\", \"assets\": [\"none.txt\"]}]}"},
        {"assets/layout.json", "[1, 2]"},
        {"assets/world/Day.asset",
         "{\"type\": \"SceneDayNightProfile\", \"SunRise\": {\"Skybox\": {\"asset\": \"world/None.mat\"}}}"},
        {"lua/Broken.lua", "function ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path src = root / "bad-src";
        // Starting from an empty folder keeps the bad file of an earlier round from causing this
        // round's failure.
        fs::remove_all(src);
        // The main script is in order, so its absence cannot be the reason for the failure.
        WriteText(src / "lua/Main.lua", "return 1\n");
        WriteText(src / c.file, c.content);
        const fs::path out = root / "bad-out";
        EXPECT_NE(RunPacker(src, out), 0);
        EXPECT_FALSE(fs::exists(out));
    }
    // A source folder that does not exist must fail as well.
    EXPECT_NE(RunPacker(root / "no-such-source", root / "bad-out"), 0);
}

TEST_F(PackerTest, ParticleSystemsAClientCannotReadFailWithTheirFault) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // Each message gives the path of the field down to the faulty value. In the third case the
    // "min" curve has a key and only "max" is empty, so the path ends in "size.max".
    const Case cases[] = {
        {R"({"maxParticles": -5})", "ParticleSystem.maxParticles: max particles is -5; it must be 0 or more"},
        {R"({"startSize": {"times": [], "values": []}})", "ParticleSystem.startSize: a curve has no keys"},
        {R"({"sizeOverLifetime": {"size": {"min": {"times": [0], "values": [1]}, "max": {"times": [], "values": []}}}})",
         "ParticleSystem.sizeOverLifetime.size.max: a curve has no keys"},
        {R"({"colorOverLifetime": {"color": {"times": [], "colors": []}}})",
         "ParticleSystem.colorOverLifetime.color: a gradient has no keys"},
        {R"({"shape": {"shapeType": "Donut"}})", "ParticleSystem.shape.shapeType: unknown value \"Donut\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const fs::path src = root / "fx-src";
        fs::remove_all(src);
        WriteText(src / "lua/Main.lua", "return 1\n");
        // The faulty component sits on the child and not on the top object, so the message must
        // find the right one.
        WriteText(src / "assets/fx/Sparks.prefab",
                  std::string(R"({"name": "Fx", "children": [{"name": "Sparks", "components": [)"
                              R"({"type": "ParticleSystem", "fields": )") +
                      c.fields + "}]}]}");
        const fs::path out = root / "fx-out";
        const fs::path log = root / "fx-pack.log";
        // Started directly and not through RunPacker(), because the output is needed in a log and
        // unknown components are not to be allowed.
        EXPECT_NE(RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                             {src.string(), out.string()}, log),
                  0);
        EXPECT_FALSE(fs::exists(out));
        const std::string said = ReadAll(log);
        // The place and the fault are looked for separately, so the text between them is left
        // open.
        EXPECT_NE(said.find("assets/fx/Sparks.prefab: object \"Sparks\": "), std::string::npos) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
}

} // namespace
