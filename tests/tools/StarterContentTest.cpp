/*
 * Packs the starter content with the real tools, serves a published tree through a web server and
 * runs the client against it. Source makes an edited copy of the starter, Tool packs or publishes
 * it, and Run starts the client and returns its log. The tests judge a run by lines in that log
 * and by `status`, which Run leaves in the fixture. Everything is written below one temporary
 * folder, which is removed afterwards.
 */
#include "support/ChildProcess.h"
#include "support/NginxServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search goes on one character after the start of the last hit, so overlapping hits count
// separately: "aa" occurs twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// content/starter, as the README tells a new game to start: packed in two revisions, published and served,
// and run by the real client.
class StarterContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. A folder left
        // behind by an earlier process with the same id is removed before use.
        root = fs::temp_directory_path() / ("saltmarch-starter-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tree");
    }
    void TearDown() override { fs::remove_all(root); }

    // A copy of the starter whose title reads `title`.
    fs::path Source(const std::string& name, const std::string& title) {
        const fs::path src = root / name;
        fs::remove_all(src);
        fs::copy(fs::path(SALTMARCH_TEST_DIR) / ".." / "content" / "starter", src,
                 fs::copy_options::recursive);
        std::string game = ReadAll(src / "lua" / "Logic" / "Game.lua");
        const std::string line = "Game.title = \"Hello from the starter\"";
        // The line must stand in the starter's script exactly as written above. If it does not,
        // find returns npos and replace throws std::out_of_range, so a changed starter fails the
        // test here.
        game.replace(game.find(line), line.size(), "Game.title = \"" + title + "\"");
        std::ofstream(src / "lua" / "Logic" / "Game.lua", std::ios::binary) << game;
        return src;
    }
    int Tool(const std::string& tool, const std::vector<std::string>& args) {
        return RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / tool, args, root / (tool + ".log"));
    }
    // Runs the client on `package`; its output.
    std::string Run(const fs::path& package, std::vector<std::string> extra) {
        // The data folder is the same for each run of a test, so what one run stores is there for
        // the next unless the test removes it.
        std::vector<std::string> args{
            "--package", package.string(), "--data", (root / "data").string(), "--frames", "200"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The status belongs to the latest run; a test has to read it before it calls Run again.
        status = RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "apps" / "saltmarch" / "saltmarch", args,
                            root / "client.log");
        return ReadAll(root / "client.log");
    }

    fs::path root;
    int status = -1;
};

} // namespace

// The starter patches with and without its patch window: without it, the patch step's status lines go to
// the log and nothing waits for the window.
TEST_F(StarterContentTest, PacksRunsAndPatchesWithOrWithoutItsPatchWindow) {
    for (const bool window : {true, false}) {
        // The second pass has to begin like a new installation. Data patched by the first pass
        // could already hold revision 2 and leave nothing to download.
        fs::remove_all(root / "tree");
        fs::remove_all(root / "data");
        // The server starts before the packing because its address goes into the first package.
        NginxServer server(root / "tree");
        const fs::path v1 = Source("v1", "first"), v2 = Source("v2", "second");
        // The window is removed from both revisions; if the second still had it, the package and
        // the patch would disagree on whether it exists.
        if (!window) {
            fs::remove(v1 / "assets/ui/System/Login/PatchCanvas.prefab");
            fs::remove(v2 / "assets/ui/System/Login/PatchCanvas.prefab");
        }
        ASSERT_EQ(Tool("saltmarch-pack",
                       {v1.string(), (root / "p1").string(), "--revision", "1", "--download", server.Url()}),
                  0);
        // The second package names no download address, so the publisher keeps the one from the
        // first.
        ASSERT_EQ(Tool("saltmarch-pack", {v2.string(), (root / "p2").string(), "--revision", "2"}), 0);
        ASSERT_EQ(Tool("saltmarch-publish",
                       {(root / "p1").string(), (root / "p2").string(), (root / "tree").string()}),
                  0);
        // Only the first package is run, and its title is "first". The title "second" in the log
        // can therefore come only from the downloaded patch.
        const std::string out = Run(root / "p1", {"--yes"});
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("starter: window open: second"), std::string::npos) << out;
        EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
        // With the window present, the status lines must not appear in the log; without it, the
        // log has to show both the missing window and the download.
        if (window) {
            EXPECT_EQ(out.find("[info] patch: "), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find("[info] start-up window System/Login/PatchCanvas is not in the package"),
                      std::string::npos)
                << out;
            EXPECT_NE(out.find("[info] patch: Downloading"), std::string::npos) << out;
        }
    }
}

// A script error names its file and line once, with one traceback, and ends the run with exit 1.
TEST_F(StarterContentTest, AScriptErrorNamesItsFileAndLineOnce) {
    const fs::path src = Source("broken", "broken");
    std::string game = ReadAll(src / "lua/Logic/Game.lua");
    game.replace(game.find("    c:GetControl(TEXT, \"TextTitle\")"), 0,
                 "    local missing = nil; missing.x = 1\n");
    std::ofstream(src / "lua/Logic/Game.lua", std::ios::binary) << game;
    ASSERT_EQ(Tool("saltmarch-pack", {src.string(), (root / "p").string()}), 0);
    const std::string out = Run(root / "p", {"--offline"});
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("[error] start-up failed: Logic/Game.lua:20: attempt to index local 'missing' (a nil "
                       "value)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(Count(out, "stack traceback:"), 1u) << out;
    EXPECT_EQ(Count(out, "Logic/Game.lua:20: attempt"), 2u) << out; // the error and the failure line

    // The same source is packed again without debug information, and the file and line then
    // disappear from the output. This also shows that the position found above came from the
    // packed script.
    ASSERT_EQ(Tool("saltmarch-pack", {src.string(), (root / "p").string(), "--strip-debug-info"}), 0);
    EXPECT_EQ(Run(root / "p", {"--offline"}).find("Logic/Game.lua:20:"), std::string::npos);
}
