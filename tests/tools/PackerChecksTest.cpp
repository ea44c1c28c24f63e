/*
 * Runs the packer on small sources with one fault each and checks the exit code, the message and
 * that no output is left. SetUp lays out a source that is in order, a test adds or removes files
 * in it, and Pack() runs the tool and keeps its text for the checks. The messages are compared
 * word for word, so a change of wording in the packer must be made here too.
 */
#include "support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const fs::path kFixtureTex =
    fs::path(SALTMARCH_TEST_DIR) / "foundation" / "loaders" / "fixtures" / "content" / "assets" / "tex";

class PackerChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; leftovers under the
        // same name are removed first.
        root = fs::temp_directory_path() / ("saltmarch-pack-checks-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write(Src() / "lua" / "Main.lua", "function OnLuaInit() end\n");
        fs::create_directories(Src() / "assets" / "ui");
        // The copy is named with a capital letter, so templates must refer to it as
        // "ui/Icons.png". The sprite file beside it supplies the names "shield" and "sword".
        fs::copy(kFixtureTex / "icons.png", Src() / "assets" / "ui" / "Icons.png");
        fs::copy(kFixtureTex / "icons.png.sprites.json", Src() / "assets" / "ui" / "Icons.png.sprites.json");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path Src() const { return root / "src"; }

    // Runs the packer; its exit code, with its output in `output`.
    int Pack(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{Src().string(), (root / "out").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The log lies next to the source and output folders, so it is not packed and does not
        // make the output folder exist.
        const int code =
            RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack", args, root / "pack.log");
        output = ReadAll(root / "pack.log");
        return code;
    }
    // A window template whose button carries `button` as its component.
    static std::string Window(const std::string& button) {
        // The component is spliced into the list of the child "Ok", so a fault in it is reported
        // at "Main/Ok".
        return R"({"name": "Main", "components": [{"type": "Canvas", "fields": {}}],
 "children": [{"name": "Ok", "components": [)" +
               button + "]}]}";
    }

    // A template whose objects nest `levels` deep.
    static std::string Nested(int levels) {
        // All opening parts come first, then as many closing ones: two levels end in "]}]}". The
        // innermost object has an empty list of children.
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += R"({"name": "N", "children": [)";
        }
        for (int i = 0; i < levels; ++i) {
            text += "]}";
        }
        return text;
    }

    fs::path root;
    // Holds the text of the latest Pack() call only.
    std::string output;
};

} // namespace

// Each fault is refused with the file, the place and what would have been meant.
TEST_F(PackerChecksTest, RefusesWhatTheClientCouldNotLoadNamingWhereAndWhy) {
    struct Case {
        std::string prefab;
        std::string expected;
    };
    // For the broken JSON, the place 3:15 counts from 1: in the third line the opening bracket is
    // the 14th character and the stray brace the 15th. The last case nests 30000 levels, far above
    // the limit of 1000, and must end in a message rather than a crash.
    const std::vector<Case> cases{
        {Window(R"({"type": "Buton", "fields": {}})"),
         "saltmarch-pack: assets/ui/Main.prefab: object \"Main/Ok\": unknown component type \"Buton\" "
         "(nearest known: \"Button\")\n"},
        {Window(R"({"type": "Button", "fields": {"interactible": true}})"),
         "saltmarch-pack: assets/ui/Main.prefab: object \"Main/Ok\", component Button: unknown field "
         "\"interactible\" (nearest known: \"interactable\")\n"},
        {Window(R"({"type": "Image", "fields": {"sprite": {"asset": "ui/Icons.png", "subAsset": "swrod"}}})"),
         "saltmarch-pack: assets/ui/Main.prefab names a missing sub-asset \"swrod\" of ui/Icons.png (it has: "
         "shield, sword)\n"},
        {Window(R"({"type": "Image", "fields": {"sprite": {"asset": "ui/Icon.png"}}})"),
         "saltmarch-pack: assets/ui/Main.prefab names a missing asset ui/Icon.png\n"},
        {"{\n \"name\": \"Main\",\n \"children\": [}\n",
         "saltmarch-pack: assets/ui/Main.prefab:3:15: invalid JSON: "},
        {Nested(30000), "saltmarch-pack: assets/ui/Main.prefab: JSON nested deeper than 1000 levels\n"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same template, so one fault is present at a time.
        Write(Src() / "assets" / "ui" / "Main.prefab", c.prefab);
        EXPECT_EQ(Pack(), 1) << c.prefab;
        // Only the start is compared, because the JSON message continues with details that are not
        // fixed here.
        EXPECT_TRUE(output.starts_with(c.expected)) << output;
        EXPECT_FALSE(fs::exists(root / "out")) << c.prefab;
    }
    // The same window, spelt right, packs with a one-line summary.
    Write(
        Src() / "assets" / "ui" / "Main.prefab",
        Window(R"({"type": "Image", "fields": {"sprite": {"asset": "ui/Icons.png", "subAsset": "sword"}}})"));
    // The two scripts are Main.lua and the runtime script the packer adds to a source without one;
    // the two assets are the template and the image, so the sprite file is not counted.
    ASSERT_EQ(Pack(), 0) << output;
    EXPECT_NE(output.find("saltmarch-pack: 2 scripts, 2 assets in 3 bundles, 0 loose files into "),
              std::string::npos)
        << output;
}

TEST_F(PackerChecksTest, AScriptFolderNeedsItsMainScriptAndUnknownComponentsMayBeAllowed) {
    // The script folder still exists and holds another script, so this is the case of a missing
    // main script and not of a missing folder.
    fs::remove(Src() / "lua" / "Main.lua");
    Write(Src() / "lua" / "Logic" / "Game.lua", "Game = {}\n");
    EXPECT_EQ(Pack(), 1);
    EXPECT_EQ(output, "saltmarch-pack: lua/Main.lua is missing: the client starts the scripts from it\n");

    // Without any script folder the packer only warns. The option likewise turns the misspelt
    // component, an error in the test above, into a warning, so packing succeeds.
    fs::remove_all(Src() / "lua");
    Write(Src() / "assets" / "ui" / "Main.prefab", Window(R"({"type": "Buton", "fields": {}})"));
    EXPECT_EQ(Pack({"--allow-unknown-components"}), 0) << output;
    EXPECT_NE(output.find("saltmarch-pack: warning: no lua/ folder"), std::string::npos) << output;
    EXPECT_NE(output.find("saltmarch-pack: warning: assets/ui/Main.prefab: object \"Main/Ok\": unknown "
                          "component type \"Buton\""),
              std::string::npos)
        << output;
}
