/*
 * Runs the built client as a child process and checks its exit status and its printed log, mostly
 * with the demo package; one test calls the client inside the test process to look at the input
 * state it leaves. The tests share a data folder named after the process id, which the fixture
 * wipes before and after each of them. Folders made beside it are outside the fixture's reach, so
 * the tests that make them clear them. Log lines are searched as substrings, so their order counts
 * just where two positions are compared.
 */
#include "apps/saltmarch/Client.h"

#include "apps/saltmarch/ClientOptions.h"
#include "engine/assets/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplay.h"
#include "support/ChildServer.h"
#include "support/NginxServer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The status is the client's exit code, or -1 when it could not be started or did not exit
// normally, so -1 matches none of the codes 0, 1 and 2 that the tests expect.
struct Result {
    int status;
    std::string output;
};

// Runs the real client with its standard error folded into the output; with `limitSeconds`, a client still
// running then is killed (status 137).
Result RunClient(const std::string& args, int limitSeconds = 0) {
    // A shell splits this command, so a path inside the arguments must hold no blanks or shell
    // characters. With a limit of 0 the timeout prefix is left out and the call waits as long as
    // the client runs.
    std::string cmd = (limitSeconds > 0 ? "timeout -s KILL " + std::to_string(limitSeconds) + " " : "") +
                      std::string(SALTMARCH_BINARY_DIR) + "/apps/saltmarch/saltmarch " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    std::array<char, 4096> buf{};
    size_t n;
    // The output is drained until the pipe ends, and only then is the child waited for. Waiting
    // first could hang: a client with more output than the pipe holds would block on its write and
    // never exit.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        r.output.append(buf.data(), n);
    }
    int raw = pclose(p);
    // The value from pclose is a wait status, not an exit code. An exit with 2 arrives as 512 on
    // Linux and is unpacked to 2 here; an end by a signal becomes -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The log lines of an exception, which a demo run must not have.
std::string ExceptionLines(const std::string& output) {
    std::string lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Matching lines are kept whole, so a test that compares the result with an empty string
        // shows the offending lines when it fails.
        if (line.starts_with("[exception]")) {
            lines += line + "\n";
        }
    }
    return lines;
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() / ("saltmarch-client-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left. The folder is not
        // made again here: a test that writes into it first has to create it, the others leave
        // that to the client.
        std::filesystem::remove_all(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::filesystem::path data;
};

} // namespace

TEST_F(ClientTest, RunsTheDemoPackageForAFrameBudgetOnBothProfiles) {
    for (const char* platform : {"desktop", "android"}) {
        // Both profiles and both runs of each use the same data folder, so the later runs start on
        // what the earlier ones left there. This short run checks no more than a normal exit at
        // the frame budget.
        Result r = RunClient("--data " + data.string() + " --platform " + platform + " --frames 10");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("client stopped after 10 frames"), std::string::npos) << r.output;
        // On the wall clock the binding worker finishes within the run: the demo's scripts start from the
        // package's script bundles.
        Result live = RunClient("--data " + data.string() + " --platform " + platform +
                                " --offline --realtime --frames 120");
        EXPECT_EQ(live.status, 0) << live.output;
        EXPECT_EQ(ExceptionLines(live.output), "") << platform;
        EXPECT_NE(live.output.find("Saltmarch demo: version 1: script line DemoVersion.number = 1, picture "
                                   "ui/Demo/Pictures/Crest.png 16x16, table Config/DemoVersion.txt row crest "
                                   "bronze"),
                  std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("offline: the head code and the patch step are skipped"),
                  std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: game started"), std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: main menu open"), std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: main menu badge clipped by its mask"), std::string::npos)
            << platform << live.output;
        // The demo's device services: the dummies log on the desktop, the device's own serve on Android.
        EXPECT_NE(live.output.find("Saltmarch demo: local notification 1 scheduled"), std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: analytics event recorded"), std::string::npos)
            << platform << live.output;
        // The next two checks compare a search result with this flag, so each covers both
        // platforms. On Android the loaded line must be there and the "not scheduled" line must be
        // missing; on the desktop it is the other way round.
        const bool android = std::string(platform) == "android";
        EXPECT_EQ(live.output.find("Saltmarch demo: notification 1 loaded (0)") != std::string::npos, android)
            << platform << live.output;
        EXPECT_EQ(live.output.find("local notification 1 \"Saltmarch\" in 3600 s (not scheduled)") !=
                      std::string::npos,
                  !android)
            << platform << live.output;
        EXPECT_NE(live.output.find("analytics event demo_started (notice,platform)"), std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("Saltmarch demo: effect ended"), std::string::npos)
            << platform << live.output;
        EXPECT_NE(live.output.find("(reused)"), std::string::npos) << platform << live.output;
        // Each step is looked up on its own from the start of the output, so the order of this
        // list says nothing about the order in the log, and a new step can be added anywhere in
        // it.
        for (const char* step : {"Saltmarch demo: entity created Player 1",
                                 "Saltmarch demo: model 1 loaded as Models/Player",
                                 "Saltmarch demo: head-top point at height 1.9",
                                 "Saltmarch demo: player entered trigger 101",
                                 "Saltmarch demo: tint and radial blur fading in",
                                 "PostFx on MainCamera: uber(COLOR_TINT,RADIAL_BLUR)",
                                 "world chunk loaded: scenes/worlds/chunks/_worldchunk1_0.prefab",
                                 "Saltmarch demo: day period 0, fog colour 0.50 0.43 0.35, fog ends at 200",
                                 "Saltmarch demo: model plays Idle",
                                 "Saltmarch demo: name plate shows Player 1",
                                 "Saltmarch demo: weapon swapped to Models/Axe",
                                 "Saltmarch demo: quality 1 gives shader LOD 150 and shadow mode 0",
                                 "Saltmarch demo: battle grid cell (2, 3) at 8.20, 0.28, -2.10",
                                 "Saltmarch demo: spark on cell (2, 3) at 8.20, 0.28, -2.10",
                                 "Saltmarch demo: effect sparks simulated, ",
                                 "Saltmarch demo: fighter turned to 104",
                                 "Saltmarch demo: UI sounds play into Master/SFX/UI",
                                 "Saltmarch demo: player preview rendered into a 256 x 256 texture",
                                 "Saltmarch demo: preview shows model Models/Player",
                                 "Saltmarch demo: clip window open",
                                 "Saltmarch demo: window clip ClipPanelIn finished",
                                 "Saltmarch demo: badge clip event reached the window",
                                 "Saltmarch demo: badge clip Pop finished",
                                 "Saltmarch demo: window clip Wave finished",
                                 "Saltmarch demo: word puzzle set true, solved false",
                                 "Saltmarch demo: name plate batched with UI/BatchImageText",
                                 "Saltmarch demo: word puzzle hint 词组的开头为：春夏",
                                 "Shaders/ShaderVariants.shadervariants: 3 variants of 2 shaders"}) {
            // The check does not stop the test, so one run reports every missing step, each with
            // its platform and the full log.
            EXPECT_NE(live.output.find(step), std::string::npos)
                << platform << " lacks " << step << live.output;
        }
        // The music's length comes from the packed sound file.
        EXPECT_NE(
            live.output.find("Saltmarch demo: clip Audios/Music/Theme.wav 3.00 s, 1 channel(s), 8000 Hz"),
            std::string::npos)
            << platform << live.output;
    }
    // The two profiles keep their bundles in different places below the data folder. Checked after
    // the loop, this also shows that the Android runs, which come last, left the desktop folder
    // standing.
    EXPECT_TRUE(std::filesystem::is_directory(data / "com.saltmarch.client" / "bundles" / "linux"));
    EXPECT_TRUE(std::filesystem::is_directory(data / "files" / "bundles" / "android"));
}

TEST_F(ClientTest, BadArgumentsFailWithOneLine) {
    // The device files stand in for awkward paths without any set-up: /dev/null exists but is no
    // folder, so nothing can be made below it either, and /dev/zero never ends, so a client that
    // tried to read it whole would not come back.
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--frames -3", "saltmarch: --frames needs a whole number of at least 0, not '-3'\n"},
        {"--platform ios", "saltmarch: unknown platform 'ios' (expected desktop or android)\n"},
        {"--bogus", "saltmarch: unknown argument '--bogus'\n"},
        {"--package", "saltmarch: missing value for --package\n"},
        {"--package /no/such/package --frames 1", "saltmarch: package not found: /no/such/package\n"},
        // A value that is the next option means the value was forgotten.
        {"--data --offline", "saltmarch: missing value for --data (got the option '--offline')\n"},
        {"--replay --yes", "saltmarch: missing value for --replay (got the option '--yes')\n"},
        {"--package /dev/null", "saltmarch: --package is not a folder: /dev/null\n"},
        {"--data /dev/null", "saltmarch: --data is not a folder: /dev/null\n"},
        {"--data /dev/null/saltmarch", "saltmarch: --data cannot be made: /dev/null is not a folder\n"},
        {"--replay /dev/zero --frames 1", "saltmarch: bad replay file /dev/zero: not a regular file\n"},
        {"--replay / --frames 1", "saltmarch: bad replay file /: not a regular file\n"},
        {"--audio loud", "saltmarch: unknown audio output 'loud' (expected headless, device or null)\n"},
        {"--audio null --audio-out mix.wav",
         "saltmarch: --audio-out writes the headless mix; it does not go with --audio device or null\n"},
        {"--offline --frames 1 --audio-out /dev/null/mix.wav",
         "saltmarch: cannot write /dev/null/mix.wav: System error : Not a directory.\n"},
    };
    // The output is compared whole, not searched, so a single extra log line before or after the
    // message fails the case too. Status 2 marks a refused command line.
    for (const auto& c : cases) {
        Result r = RunClient(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.output, c.message) << c.args;
    }
    // Had the client taken '--offline' as the value of --data, it could have made a folder of that
    // name in the working directory, which the child process shares with the test.
    EXPECT_FALSE(std::filesystem::exists("--offline"));
    Result help = RunClient("--help");
    EXPECT_EQ(help.status, 0);
    // The help text is compared with what the options class returns, so a changed option needs no
    // edit here. Asking for help is no error and exits with 0.
    EXPECT_EQ(help.output, Saltmarch::ClientOptions::Usage());
}

TEST_F(ClientTest, ReplaysAnInputFileAndRefusesABadOne) {
    std::filesystem::create_directories(data);
    // Writes a small text file into the data folder, which must already exist, and returns its
    // path as a string ready for the command line.
    auto write = [&](const char* name, const char* text) {
        std::filesystem::path p = data / name;
        FILE* f = std::fopen(p.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
        return p.string();
    };
    // A line holds a frame number, the kind of event and its values. The last event is for frame
    // 40 although the run ends after 10 frames, so events left over at the end must not hold up or
    // fail the run.
    std::string good = write("good.replay", "# a tap and a key\n"
                                            "0 mouse 100 100\n"
                                            "1 button 0 down\n"
                                            "2 button 0 up\n"
                                            "3 key 32 down\n"
                                            "4 accel 0.1 0 -1\n"
                                            "5 axis Right_4 0.5\n"
                                            "40 key 32 up\n");
    std::string bad = write("bad.replay", "0 mouse 100 100\n1 accel 0 -1\n");
    Result r = RunClient("--data " + data.string() + " --frames 10 --replay " + good);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("client stopped after 10 frames"), std::string::npos) << r.output;

    Result broken = RunClient("--data " + data.string() + " --frames 10 --replay " + bad);
    EXPECT_EQ(broken.status, 2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The wording after the line number is left open.
    EXPECT_EQ(broken.output.rfind("saltmarch: bad replay file " + bad + ": line 2: ", 0), 0u)
        << broken.output;
    Result missing = RunClient("--data " + data.string() + " --frames 1 --replay " + data.string() + "/none");
    EXPECT_EQ(missing.output, "saltmarch: bad replay file " + data.string() + "/none: cannot read " +
                                  data.string() + "/none\n");
    EXPECT_EQ(RunClient("--replay").output, "saltmarch: missing value for --replay\n");

    // A replay file past the bound is refused without being read whole.
    const std::string huge = (data / "huge.replay").string();
    // The file grows to one byte past the limit. The added part reads as zero bytes and need not
    // be written out by the test, which keeps this quick.
    std::filesystem::resize_file(write("huge.replay", "0 mouse 1 1\n"),
                                 Engine::InputReplay::MaxFileBytes + 1);
    Result big = RunClient("--data " + data.string() + " --frames 1 --replay " + huge);
    EXPECT_EQ(big.status, 2);
    EXPECT_EQ(big.output, "saltmarch: bad replay file " + huge + ": larger than 16 MiB\n");
}

TEST_F(ClientTest, TheDemoCameraSwitchesNodesAndOrbitsWithTheReplayedSwipe) {
    // The frames, positions and angles expected below belong to this recorded file and to the demo
    // scene. A change to either means going through the numbers again.
    const std::string replay = std::string(SALTMARCH_TEST_DIR) + "/../content/replay/camera.replay";
    Result r = RunClient("--data " + data.string() + " --offline --realtime --frames 260 --replay " + replay);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ExceptionLines(r.output), "");
    // A failed search gives npos, the largest size_t. A missing second line would therefore pass
    // the order check below, since any position is less than npos; the two checks for npos rule
    // that out.
    const size_t away = r.output.find("Saltmarch demo: camera node 1 -> 2");
    const size_t back = r.output.find("Saltmarch demo: camera node 2 -> 1");
    EXPECT_NE(away, std::string::npos) << r.output;
    EXPECT_NE(back, std::string::npos) << r.output;
    EXPECT_LT(away, back);
    EXPECT_NE(r.output.find("Saltmarch demo: camera yaw 60 pitch 45"), std::string::npos) << r.output;
    // The replayed tap reaches the demo's touch manager through the touch bridge and its ray query.
    EXPECT_NE(r.output.find("Saltmarch demo: tap at 960 540 picks entity"), std::string::npos) << r.output;
    // Three touches on the main menu's touch-effect layer: two sparks made, the oldest reused for the third.
    EXPECT_NE(r.output.find("Saltmarch demo: touch effects 2 spark(s)"), std::string::npos) << r.output;
    // Finger 4 walks the player on the meadow's navigation mesh with the joystick, one step ahead along +Z
    // first; meanwhile the courier reaches its way points and a creature sets off.
    EXPECT_NE(r.output.find("Saltmarch demo: meadow placed with its navigation mesh"), std::string::npos);
    // The start must name the target 3.0 ahead along the second axis, while the end is matched
    // only up to its first coordinate, so the exact spot where the walk stops is left open.
    const size_t walk = r.output.find("Saltmarch demo: joystick walk towards 0.0 3.0");
    const size_t stop = r.output.find("Saltmarch demo: joystick walk ended at 0.0 ");
    EXPECT_NE(walk, std::string::npos) << r.output;
    EXPECT_NE(stop, std::string::npos) << r.output;
    EXPECT_LT(walk, stop);
    // The camera follows the entity the joystick walks, and still looks at it where the walk ends.
    EXPECT_NE(r.output.find("Saltmarch demo: camera follows entity 1 (Player 1)"), std::string::npos)
        << r.output;
    // The match keeps iterators into the searched string, so r.output must stay alive and
    // unchanged while target is in use.
    std::smatch target;
    const std::regex targetLine("Saltmarch demo: camera target is the walking entity Player 1: (\\w+), "
                                "([0-9]+) degree\\(s\\) off the view");
    // Group 1 is the yes or no answer and group 2 the angle in whole degrees. The check stops the
    // test on a mismatch, because the lines below read both groups and convert the second to a
    // number.
    ASSERT_TRUE(std::regex_search(r.output, target, targetLine)) << r.output;
    EXPECT_EQ(target[1], "true");
    EXPECT_LE(std::stoi(target[2]), 5);
    // The camera line has to come after the end of the walk. One printed earlier would only show
    // where the camera looked while the player was still moving.
    EXPECT_GT(target.position(0), stop);
    const size_t last = r.output.find("Saltmarch demo: courier reached way point 3");
    const size_t arrived = r.output.find("Saltmarch demo: courier arrived");
    EXPECT_NE(last, std::string::npos) << r.output;
    EXPECT_NE(arrived, std::string::npos) << r.output;
    EXPECT_LT(last, arrived);
    EXPECT_NE(r.output.find(" roams from its spot"), std::string::npos) << r.output;
    // The replayed pinch brings the follow camera nearer, reported through the orbit's monitor.
    EXPECT_NE(r.output.find("Saltmarch demo: pinch zooms the camera in to 14.3"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Saltmarch demo: pinch zoom ends at distance 13.3"), std::string::npos)
        << r.output;
    // The preview window's camera runs along its track, then the preview pauses.
    EXPECT_NE(r.output.find("Saltmarch demo: preview camera at the track's end, yaw 270; paused"),
              std::string::npos)
        << r.output;
    // The replayed wheel scrolls the main menu's list of 1,000 entries down, then up: cells come back.
    const size_t shown = r.output.find("Saltmarch demo: list of 1000 entries in 5 cells");
    // The same count of 9 made cells in both lines is the point: on the way down a cell is reused
    // for entry 18, on the way up one for entry 17, and no cell was made between them. The 5 in
    // the first line counts the cells when the list opens.
    const size_t down = r.output.find("Saltmarch demo: list cell reused for entry 18 (9 cells made)");
    const size_t up = r.output.find("Saltmarch demo: list cell reused for entry 17 (9 cells made)");
    EXPECT_NE(shown, std::string::npos) << r.output;
    EXPECT_NE(down, std::string::npos) << r.output;
    EXPECT_NE(up, std::string::npos) << r.output;
    EXPECT_LT(shown, down);
    EXPECT_LT(down, up);
}

// Calls the client inside the test process, as the key state can be asked for only in the process
// that received the events. That state outlives the run, which is what the last two checks rely
// on.
TEST_F(ClientTest, TheReplayReachesTheInputEachFrame) {
    std::filesystem::create_directories(data);
    std::filesystem::path file = data / "keys.replay";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("1 key 32 down\n2 key 32 up\n2 key 27 down\n", f);
    std::fclose(f);
    std::string error;
    // Four frames are enough to pass both frames named in the replay. The log level keeps the
    // client's usual lines out of the test's own output.
    auto options = Saltmarch::ClientOptions::Parse(
        {"--data", data.string(), "--frames", "4", "--replay", file.string(), "--log-level", "error"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(Saltmarch::Client::Run(*options, error), 0) << error;
    // Key 32 goes down in frame 1 and up in frame 2, so Space ends released. Key 27 goes down in
    // frame 2 with no later release, so Escape is still held after frame 4. Both events of frame 2
    // must arrive for this to hold.
    EXPECT_FALSE(Engine::Input::GetKey(Engine::KeyCode::Space));
    EXPECT_TRUE(Engine::Input::GetKey(Engine::KeyCode::Escape));
}

// Interleaved stereo frames of a WAV file; empty when it cannot be read.
static std::vector<float> ReadMix(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // Another channel count or rate is treated like an unreadable file, because the tests below
    // turn sample positions into times with these two numbers. The empty result then fails their
    // size check.
    if (f == nullptr || info.channels != 2 || info.samplerate != 48000) {
        if (f != nullptr) {
            sf_close(f);
        }
        return {};
    }
    // The room comes from the header's frame count, two floats to a frame. The next line cuts it
    // to the frames really read, so a file shorter than its header says shows up as a shorter
    // vector, not as silence at the end.
    std::vector<float> frames(static_cast<size_t>(info.frames) * 2);
    frames.resize(static_cast<size_t>(sf_readf_float(f, frames.data(), info.frames)) * 2);
    sf_close(f);
    return frames;
}

// The demo's mix in fixed steps: its music from the start, the foot steps, and the Play button's click where
// the replay presses it: the same run without the press differs from that frame on only.
TEST_F(ClientTest, TheDemoMixHoldsItsMusicAndClicksAtTheirTimes) {
    // Both replays and both mixes are written into this folder, so it has to exist before the
    // first file is opened.
    std::filesystem::create_directories(data);
    auto write = [&](const char* name, const char* text) {
        std::ofstream(data / name) << text;
        return (data / name).string();
    };
    // Both replays move the pointer to the same spot in frame 262, so whatever hovering does
    // happens in both runs. What remains between the two mixes is the button going down in 263 and
    // up in 264.
    const std::string press =
        write("press.replay", "262 mouse 960 420\n263 button 0 down\n264 button 0 up\n");
    const std::string hover = write("hover.replay", "262 mouse 960 420\n");
    const std::string common = " --offline --frames 300 --log-level warning";
    // Each run has its own data folder, so nothing the first one stores can change the second.
    // Without --realtime both advance in fixed steps, which is what makes the mixes comparable
    // sample by sample.
    Result pressed = RunClient("--data " + (data / "a").string() + common + " --replay " + press +
                               " --audio-out " + (data / "pressed.wav").string());
    ASSERT_EQ(pressed.status, 0) << pressed.output;
    EXPECT_NE(pressed.output.find("Saltmarch demo: play pressed"), std::string::npos) << pressed.output;
    Result hovered = RunClient("--data " + (data / "b").string() + common + " --replay " + hover +
                               " --audio-out " + (data / "hovered.wav").string());
    ASSERT_EQ(hovered.status, 0) << hovered.output;
    const std::vector<float> a = ReadMix(data / "pressed.wav");
    const std::vector<float> b = ReadMix(data / "hovered.wav");
    constexpr size_t kFrame = 1600; // frames of mix per 1/30 s step
    // 300 steps of 1600 frames with two floats each make 960000 values, or 10 seconds. The sizes
    // must agree before the loop below reads both vectors with one index.
    ASSERT_EQ(a.size(), 300 * kFrame * 2);
    ASSERT_EQ(b.size(), a.size());
    // The finished mix stands under its final name with no partial file left beside it.
    EXPECT_FALSE(std::filesystem::exists(data / "pressed.wav.partial"));

    double music = 0;
    // Covers the third second of the mix: floats 192000 up to 288000, or 48000 stereo frames. The
    // square root below turns the sum of the squares into the mean level. It reads the run without
    // a press, so the click cannot pass for music.
    for (size_t i = 2 * 48000 * 2; i < 3 * 48000 * 2; ++i) {
        music += static_cast<double>(b[i]) * b[i];
    }
    EXPECT_GT(std::sqrt(music / (48000 * 2)), 0.01); // the music plays
    // The full size stands for "no difference found". It is 960000, far past the upper bound of
    // 425600 checked at the end, so two equal mixes fail there.
    size_t first = a.size();
    for (size_t i = 0; i < a.size() && first == a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-4f) {
            // The index counts single floats and two of them form one stereo frame, so a
            // difference at float 844800 is frame 422400, the start of step 264. Setting this also
            // ends the loop, so later differences are ignored.
            first = i / 2;
        }
    }
    // Without an output device the client says so in one line and mixes headless (OpenAL's fallback
    // backend plays nowhere, so it counts as none).
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The child inherits the variable from this process. It is removed right after the run so that
    // later tests in the same process do not get it as well.
    Result device = RunClient("--data " + (data / "c").string() +
                              " --offline --frames 1 --log-level warning --audio device");
    unsetenv("ALSOFT_DRIVERS");
    EXPECT_EQ(device.status, 0) << device.output;
    // Position 0 means the warning is the very first thing printed. That works because the warning
    // level drops the usual start-up lines.
    EXPECT_EQ(device.output.find("[warning] no audio output device: mixing headless\n"), 0u) << device.output;
    // The release in frame 264 clicks in that frame's mix.
    EXPECT_GE(first, 263 * kFrame);
    // In numbers, the first difference must lie from frame 420800 up to but not including 425600,
    // which is the mix of three steps. The click may start a little after the release but not
    // before its surroundings.
    EXPECT_LT(first, 266 * kFrame);
}

// The demo's first version against a patch server serving the published second version: the first start
// patches and runs the second version's scripts, the next finds nothing to patch.
TEST_F(ClientTest, PatchesTheDemoFromAPatchServerThenFindsNothingToPatch) {
    namespace fs = std::filesystem;
    // The built packages are only read. The test edits version files, so it works on copies beside
    // the data folder and leaves the originals as they are for other runs.
    const fs::path packages = fs::path(SALTMARCH_BINARY_DIR) / "packages";
    const fs::path package = data.string() + "-package";
    const fs::path tree = data.string() + "-tree";
    for (const auto& [from, to] :
         {std::pair{packages / "demo-v1", package}, {packages / "demo-patch", tree}}) {
        // A run that stopped early may have left a copy here, and the copy below needs a free
        // place: by default it fails on files that already exist.
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
    }
    // Started before the version files are rewritten, because they need its address. It serves the
    // tree that is edited afterwards, so the edits must be finished before the first client run.
    NginxServer server(tree);
    // The package and the server's version files name this server (version files carry no digest).
    auto pointAtServer = [&](const fs::path& file) {
        std::stringstream text;
        // The input stream is a temporary that closes at the end of this statement. Only then does
        // the next one open the same file and empty it, so the text is safely in memory by that
        // time.
        text << std::ifstream(file).rdbuf();
        std::ofstream(file, std::ios::trunc)
            << std::regex_replace(text.str(), std::regex("http://127\\.0\\.0\\.1:[0-9]+"), server.Url());
    };
    pointAtServer(package / "StreamingAssets" / "bundles" / "Linux" / "patch_version");
    for (const auto& entry : fs::directory_iterator(tree)) {
        // Looks at the top level of the tree only and takes each name that begins this way, so
        // variants with a suffix are pointed at the server too.
        if (entry.path().filename().string().starts_with("patch_version")) {
            pointAtServer(entry.path());
        }
    }

    // Both starts use exactly these arguments. The second therefore differs from the first only in
    // what the first left in the data folder.
    const std::string args =
        "--package " + package.string() + " --data " + data.string() + " --realtime --yes --frames 240";
    Result first = RunClient(args);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(ExceptionLines(first.output), "");
    EXPECT_NE(first.output.find("== Update =="), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("game started (version 2, patched)"), std::string::npos) << first.output;
    // The patch changes a script line, a picture and a table row, and the log says which.
    EXPECT_NE(
        first.output.find("Saltmarch demo: version 2, patched: script line DemoVersion.number = 2, picture "
                          "ui/Demo/Pictures/Crest.png 32x16, table Config/DemoVersion.txt row crest "
                          "silver"),
        std::string::npos)
        << first.output;
    // Everything else runs as in the first version.
    for (const char* step :
         {"Saltmarch demo: effect spawned", "(reused)", "Saltmarch demo: battle grid cell (2, 3)",
          "Saltmarch demo: player preview rendered into a 256 x 256 texture",
          "Saltmarch demo: word puzzle set true, solved false",
          "Saltmarch demo: camera follows entity 1 (Player 1)"}) {
        EXPECT_NE(first.output.find(step), std::string::npos) << "lacks " << step << first.output;
    }

    Result second = RunClient(args);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(ExceptionLines(second.output), "");
    // The package itself still holds version 1. No update heading together with version 2 in the
    // next check means the content came from the data folder that the first start patched.
    EXPECT_EQ(second.output.find("== Update =="), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("game started (version 2, patched)"), std::string::npos) << second.output;
    // The patched scripts show a picture from the patch server on the main menu.
    EXPECT_NE(second.output.find("Saltmarch demo: main menu picture 64x32 from the patch server"),
              std::string::npos)
        << second.output;
    // The patched scripts fade the tint and the radial blur in through the main camera's post-processing
    // stack.
    EXPECT_NE(second.output.find("PostFx on MainCamera: uber(COLOR_TINT,RADIAL_BLUR)"), std::string::npos)
        << second.output;
    // Both folders lie beside the data folder, not in it, so the fixture's clean-up does not reach
    // them.
    fs::remove_all(package);
    fs::remove_all(tree);
}

// A game developer's own content: only the two scripts, packed with the packer (which adds the run time's
// bootstrap scripts) and run as a fixed-step run. The frame on which the scripts start is the same on an
// idle machine and with every core busy, and their output keeps its place among the log lines.
TEST_F(ClientTest, AMinimalContentFolderPacksAndRunsOnTheSameFramesUnderLoad) {
    namespace fs = std::filesystem;
    // The packer reads from one folder and writes to another, both beside the data folder, so
    // wiping the data between the two runs leaves the package alone.
    const fs::path src = data.string() + "-src";
    const fs::path package = data.string() + "-package";
    fs::remove_all(src);
    fs::create_directories(src / "lua" / "Logic");
    std::ofstream(src / "lua" / "Main.lua")
        << "function OnLuaInit(headCode)\n"
           "    print('minimal: OnLuaInit at frame ' .. Engine.Time.frameCount)\n"
           "end\n";
    std::ofstream(src / "lua" / "Logic" / "Game.lua")
        << "Game = Game or {}\n"
           "function Game.OnGameStart()\n"
           "    print('minimal: game started at frame ' .. Engine.Time.frameCount)\n"
           "end\n";
    // Without a package the runs below would say nothing, so a failing packer stops the test at
    // once.
    const std::string pack =
        std::string(SALTMARCH_BINARY_DIR) + "/tools/saltmarch-pack " + src.string() + " " + package.string();
    ASSERT_EQ(std::system(pack.c_str()), 0);

    const std::string args =
        "--package " + package.string() + " --data " + data.string() + " --offline --frames 40";
    // Gives the frame in which the scripts started, or -1 when the line is missing. The pattern
    // includes the line end, so a number cut short is not taken for a whole one.
    auto started = [](const Result& r) {
        std::smatch m;
        return std::regex_search(r.output, m, std::regex("minimal: OnLuaInit at frame ([0-9]+)\n"))
                   ? std::stoi(m[1])
                   : -1;
    };
    Result idle = RunClient(args);
    EXPECT_EQ(idle.status, 0) << idle.output;
    // The source folder holds no script of that name, so this message would mean that the packer
    // had not added the bootstrap scripts.
    EXPECT_EQ(idle.output.find("cannot open EngineRuntime"), std::string::npos) << idle.output;
    EXPECT_NE(idle.output.find("minimal: game started at frame"), std::string::npos) << idle.output;
    // Printed lines come out where they were printed, before the last log line.
    EXPECT_LT(idle.output.find("minimal: OnLuaInit"), idle.output.find("client stopped after 40 frames"))
        << idle.output;
    // Needed for the comparison at the end: two runs that both lack the line would give -1 and -1
    // and count as equal.
    ASSERT_GT(started(idle), 0) << idle.output;

    Result busy;
    {
        std::atomic<bool> stop{false};
        std::vector<std::jthread> spinners;
        // The standard lets hardware_concurrency return 0 when the number is unknown, so at least
        // two threads are started. On a machine with 8 there are 8 of them.
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
            spinners.emplace_back([&stop] {
                volatile unsigned long n = 0;
                while (!stop.load(std::memory_order_relaxed)) {
                    n = n + 1;
                }
            });
        }
        // The idle run has filled this folder. Both runs must start without stored data, or a
        // different start frame could come from that and not from the load.
        fs::remove_all(data);
        busy = RunClient(args);
        // Has to be set before the block ends. The threads are joined there and watch this flag
        // only, not the stop token a jthread offers, so without it the join would wait for ever.
        // The flag is declared before the threads and so outlives them.
        stop = true;
    }
    EXPECT_EQ(busy.status, 0) << busy.output;
    EXPECT_EQ(started(busy), started(idle)) << busy.output;
    fs::remove_all(src);
    fs::remove_all(package);
}

TEST_F(ClientTest, DemoLogsInAsAGuestThenAutomaticallyOnTheNextStart) {
    std::filesystem::create_directories(data);
    // The account database lies in the data folder, which is why the folder is made first. The
    // server object lives to the end of the test body, so all three runs talk to the same one.
    ChildServer accounts(std::string(SALTMARCH_TEST_DIR) + "/../tools/account/account-server.py",
                         {"--db", (data / "accounts.sqlite").string()});
    const std::string args = "--data " + data.string() + " --offline --realtime --yes --frames 240" +
                             " --account-server http://127.0.0.1:" + std::to_string(accounts.Port()) +
                             "/api/ --allow-http";
    Result first = RunClient(args);
    EXPECT_EQ(first.status, 0) << first.output;
    for (const char* line : {"account dialog state: LOGIN_CHOOSE_ACCOUNT_TYPE",
                             "account dialog state: MSG_BOX", "account dialog state: LOGIN_SUCC",
                             "Saltmarch demo: logged in as 游客 ", "Saltmarch demo: main menu open"}) {
        EXPECT_NE(first.output.find(line), std::string::npos) << line << first.output;
    }
    // Same arguments, same data folder and same database as before. The missing choice of an
    // account type below shows that the client used what it kept from the first login.
    Result second = RunClient(args);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("account dialog state: LOGIN_AUTO_LOGIN"), std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("LOGIN_CHOOSE_ACCOUNT_TYPE"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Saltmarch demo: main menu open"), std::string::npos) << second.output;
    // Without https and the development setting, the address is refused and nothing is sent.
    Result refused = RunClient("--data " + data.string() +
                               " --offline --realtime --frames 60 --account-server "
                               "http://127.0.0.1:" +
                               std::to_string(accounts.Port()) + "/api/");
    EXPECT_NE(refused.output.find("account server address refused"), std::string::npos) << refused.output;
}

// A damaged package: the client says why in one line and exits with status 1 instead of idling, with a frame
// budget and without one.
TEST_F(ClientTest, ADamagedPackageExitsWithOneLineSayingWhy) {
    namespace fs = std::filesystem;
    const fs::path work = data.string() + "-damaged";
    fs::remove_all(work);
    // Packs a game of two scripts whose start function consists of the given Lua line, and returns
    // the package folder. A failing packer is recorded as an error but does not stop the test.
    const auto packSource = [&](const std::string& name, const std::string& gameStart) {
        const fs::path src = work / ("src-" + name);
        fs::create_directories(src / "lua" / "Logic");
        std::ofstream(src / "lua" / "Main.lua") << "function OnLuaInit(headCode) end\n";
        std::ofstream(src / "lua" / "Logic" / "Game.lua")
            << "Game = Game or {}\nfunction Game.OnGameStart()\n    " << gameStart << "\nend\n";
        const fs::path out = work / ("pkg-" + name);
        const std::string pack =
            std::string(SALTMARCH_BINARY_DIR) + "/tools/saltmarch-pack " + src.string() + " " + out.string();
        EXPECT_EQ(std::system((pack + " >/dev/null").c_str()), 0);
        return out;
    };
    // The printed words are a marker: the game's start was reached. They must not turn up in any
    // of the damaged cases below.
    const fs::path good = packSource("good", "print('damaged: game started')");
    const fs::path failing = packSource("failing", "error('the start broke')");
    const auto bundles = [](const fs::path& package) {
        return package / "StreamingAssets" / "bundles" / "Linux";
    };
    const auto replaceFile = [](const fs::path& file, std::string_view bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    // The source package is held by reference, so good and failing must live as long as the cases.
    // The damage function gets the path of a copy and is free to break it.
    struct Case {
        std::string name;
        const fs::path& from;
        std::function<void(const fs::path&)> damage;
        std::string reason; // a part of the one-line reason, where the case fixes it
    };
    const Case cases[] = {
        {"no version file", good, [&](const fs::path& p) { fs::remove(bundles(p) / "patch_version"); },
         "patch_version"},
        {"garbage manifest", good, [&](const fs::path& p) { replaceFile(bundles(p) / "linux", "garbage"); },
         "no bundle manifest"},
        {"garbage file list", good,
         [&](const fs::path& p) { replaceFile(bundles(p) / "cur_files_info.txt", "garbage\x01|"); }, ""},
        {"no script bundle", good,
         [&](const fs::path& p) { fs::remove(bundles(p) / "lua64" / "logic.luabundle.q"); }, "Logic/Game"},
        {"truncated script bundle", good,
         [&](const fs::path& p) {
             const fs::path bundle = bundles(p) / "lua64" / "lua.luabundle.q";
             fs::resize_file(bundle, fs::file_size(bundle) / 2);
         },
         ""},
        {"bad bytecode", good,
         [&](const fs::path& p) {
             // Every compiled chunk of the bundle keeps its header and loses what follows it.
             const fs::path bundle = bundles(p) / "lua64" / "logic.luabundle.q";
             // The whole bundle is read and the stream closed before the same file is emptied and
             // written again further down.
             std::ifstream in(bundle, std::ios::binary);
             std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
             in.close();
             std::size_t chunks = 0;
             // Goes from one chunk marker to the next. The search goes on one byte after the last
             // hit; the bytes overwritten meanwhile cannot form a new marker.
             for (std::size_t at = bytes.find("\x1bLJ"); at != std::string::npos;
                  at = bytes.find("\x1bLJ", at + 1)) {
                 // A marker at byte 100 keeps bytes 100 to 104 and has 105 to 139 overwritten, or
                 // fewer at the end of the file. The file keeps its length, so only the contents
                 // of the chunks change, not their places.
                 for (std::size_t i = at + 5; i < std::min(bytes.size(), at + 40); ++i) {
                     bytes[i] = '\xff';
                 }
                 ++chunks;
             }
             // If no marker were found, the bundle would stay whole and the case would test
             // nothing. A failure here leaves only this function and skips the write.
             ASSERT_GT(chunks, 0u);
             replaceFile(bundle, bytes);
         },
         "malformed bytecode"},
        {"a Lua error in the game's start", failing, [](const fs::path&) {}, "the start broke"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case damages its own numbered copy, from case-0 on, so the damage never reaches
        // the good package or a later case.
        const fs::path package = work / ("case-" + std::to_string(n++));
        fs::copy(c.from, package, fs::copy_options::recursive);
        c.damage(package);
        // The second round has no frame budget, so a client that kept idling would run without
        // end. The limit of 120 seconds then kills it, and the status check fails in place of a
        // hanging test.
        for (const std::string frames : {" --frames 3000", ""}) {
            SCOPED_TRACE(c.name + frames);
            // Stored data from an earlier case could otherwise stand in for the piece that is
            // missing or broken in this one.
            fs::remove_all(data);
            Result r = RunClient(
                "--package " + package.string() + " --data " + data.string() + " --offline" + frames, 120);
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_EQ(r.output.find("damaged: game started"), std::string::npos) << r.output;
            std::smatch m;
            // The pattern runs to the line end, so the match is one complete line and the reason
            // checked next must stand in that same line.
            ASSERT_TRUE(std::regex_search(r.output, m, std::regex("\\[error\\] start-up failed: [^\n]+\n")))
                << r.output;
            EXPECT_NE(m.str(0).find(c.reason), std::string::npos) << r.output;
            // The search resumes right behind the match, so a second failure line anywhere later
            // in the log is caught.
            EXPECT_EQ(r.output.find("start-up failed", m.position(0) + m.length(0)), std::string::npos)
                << r.output;
            EXPECT_EQ(r.output.find("client stopped after 3000 frames"), std::string::npos) << r.output;
        }
    }

    for (const std::string frames : {" --frames 1", ""}) {
        // Names a file inside the good package as the package. That is a refused argument with
        // status 2, unlike a package that is a folder but fails to start, which gives 1.
        Result file = RunClient("--package " + (bundles(good) / "patch_version").string() + frames, 120);
        EXPECT_EQ(file.status, 2) << file.output;
        EXPECT_EQ(file.output, "saltmarch: --package is not a folder: " +
                                   (bundles(good) / "patch_version").string() + "\n");
    }
    fs::remove_all(work);
}

// The demo's effects in its captured frame: the player walks in place at the centre of the view, each step
// raising pale dust at its feet over the world's dark blue background.
TEST_F(ClientTest, CapturedDemoFrameShowsTheFootStepDust) {
    const std::filesystem::path frames = data / "frames";
    // With 150 frames and a capture every 150, a single picture is written, named after its frame
    // with six digits.
    Result r =
        RunClient("--data " + data.string() + " --offline --yes --frames 150 --size 640x360 --capture " +
                  frames.string() + " --capture-every 150");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(frames / "frame-000150.png", std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    auto frame = std::make_shared<Engine::Texture2D>(1, 1);
    // The picture replaces the 1 by 1 placeholder. Reading on without it would be pointless, so a
    // failure ends the test.
    ASSERT_TRUE(frame->LoadImage(png));
    int dust = 0;
    int background = 0;
    // The box is 80 pixels wide and 50 high, 4000 in all. Its columns 280 to 359 lie around 320,
    // the middle of the 640 pixel picture.
    for (int y = 150; y < 200; ++y) {
        for (int x = 280; x < 360; ++x) {
            const Engine::Color c = frame->GetPixel(x, y);
            // The channels are floats from 0 to 1. Scaled to 0 to 255 and rounded, they can be
            // compared with ordinary colour values.
            const auto r8 = std::lround(c.r * 255), g8 = std::lround(c.g * 255), b8 = std::lround(c.b * 255);
            // Dust blended over the background (48, 76, 120): warmer and lighter, not the UI's grey.
            dust += r8 > 60 && g8 > 85 && b8 > 110 && b8 < 140 ? 1 : 0;
            // Allows two steps of rounding per channel: (50, 78, 118) still counts, a red of 51
            // does not. No pixel counts twice, since dust needs a red above 60. A pixel such as
            // (80, 100, 128) is dust, while a grey of 150 fails the limit on blue.
            background += std::abs(r8 - 48) <= 2 && std::abs(g8 - 76) <= 2 && std::abs(b8 - 120) <= 2 ? 1 : 0;
        }
    }
    EXPECT_GE(dust, 20) << "dust pixels around the player's feet";
    // More than a quarter of the 4000 pixels must be plain background. This guards the dust count:
    // a box covered by something else could hold dust-like colours too.
    EXPECT_GT(background, 1000) << "the world's background around them";
}

TEST_F(ClientTest, CapturesRenderedFramesAndFallsBackToTheNullDevice) {
    const std::filesystem::path frames = data / "frames";
    // Six frames with a capture every second one give frames 2, 4 and 6, hence the three files and
    // the count in the log.
    Result r = RunClient("--data " + data.string() + " --offline --frames 6 --size 64x48 --capture " +
                         frames.string() + " --capture-every 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("rendering with OpenGL ES ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("captured 3 frames into " + frames.string()), std::string::npos) << r.output;
    for (const char* name : {"frame-000002.png", "frame-000004.png", "frame-000006.png"}) {
        std::ifstream in(frames / name, std::ios::binary);
        std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
        // PNG signature, then the header chunk's width and height (big-endian).
        ASSERT_GT(png.size(), 24u) << name;
        EXPECT_EQ(png[1], 'P') << name;
        // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts
        // at byte 16 and the height at byte 20. A width of 64 is stored as 0, 0, 0, 64. The size
        // check above keeps these reads inside the vector.
        EXPECT_EQ((png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19]), 64) << name;
        EXPECT_EQ((png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23]), 48) << name;
    }
    // Frame 3 is not a multiple of 2, so a file for it would mean that the interval is ignored.
    EXPECT_FALSE(std::filesystem::exists(frames / "frame-000003.png"));

    // The null device draws nothing, so nothing is captured.
    std::filesystem::remove_all(frames);
    // Asking for a capture without a device that draws is no error: the client says so in the log
    // and still exits with 0.
    Result none = RunClient("--data " + data.string() + " --offline --frames 2 --render null --capture " +
                            frames.string());
    EXPECT_EQ(none.status, 0) << none.output;
    EXPECT_NE(none.output.find("--capture writes nothing with the null render device"), std::string::npos)
        << none.output;
    EXPECT_EQ(none.output.find("rendering with OpenGL ES"), std::string::npos) << none.output;

    // Without an EGL vendor library the client says so in one line and runs on the null device.
    ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl-vendor.json", 1);
    // The variable is inherited by this one child and removed straight afterwards. No render
    // option is given, so the change of device is the client's own doing, and the run still has to
    // reach its frame budget.
    Result fallback = RunClient("--data " + data.string() + " --offline --frames 2");
    ::unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    EXPECT_EQ(fallback.status, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("no OpenGL ES context ("), std::string::npos) << fallback.output;
    EXPECT_NE(fallback.output.find("client stopped after 2 frames"), std::string::npos) << fallback.output;

    // The size is checked while the arguments are read, so the exit status is 2 as for other bad
    // arguments. Only the start of the message is fixed here.
    Result bad = RunClient("--size 64by48");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad.output;
}
