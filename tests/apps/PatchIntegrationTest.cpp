/*
 * Drives the built pack and publish tools, an nginx server and the real client as separate
 * processes, and judges the client only by its log, its exit status, the server's access log and
 * the files it leaves on disk. A test turns sources into packages, publishes from one package to
 * another into the served folder, starts the client on a package, and polls its output or files
 * until it is killed or ends by itself. The order matters: the server must be up before packing,
 * because its URL goes into the package, and publishing comes before the client starts. Tests
 * share no folders, but the steps within one test share the served tree, the client's data folder
 * and the access log.
 */
#include "foundation/QTool.h"
#include "startup/Game.h"
#include "support/ChildProcess.h"
#include "support/NginxServer.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file that is missing or can't be opened reads as an empty string, so callers may poll a log or
// compare a list before the file exists. Binary mode keeps the bytes as they are for comparison.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, creating missing parent folders first. The stream is a temporary, so
// the file is closed when the statement ends and a process started next sees all of the text.
void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Path to digest of a patch list.
std::map<std::string, std::string> ListDigests(const std::string& list) {
    // The fields are a flat sequence in groups of three: path, digest and a third field not used
    // here. The loop needs a full group, so with 7 fields it takes those at 0 and 3 and ignores
    // the lone seventh. If a path occurs twice, the later digest wins.
    const std::vector<std::string> fields = Game::SplitPatchInfo(list);
    std::map<std::string, std::string> digests;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        digests[fields[i]] = fields[i + 1];
    }
    return digests;
}

// Runs one of the build's own tools to its end, with its output in the given file; callers treat
// any result but 0 as failure and show that file.
int RunTool(const std::string& tool, const std::vector<std::string>& args, const fs::path& output) {
    return RunProcess(fs::path(SALTMARCH_BINARY_DIR) / "tools" / tool, args, output);
}

// Content sources built from the build's staged demo source, packages packed from them and trees published
// between them, all in a temporary folder; nginx serves the folder "tree".
class PatchIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at once, and the counter separates tests
        // within one program. A folder left by an earlier process with the same id is removed
        // first.
        root = fs::temp_directory_path() /
               ("saltmarch-patch-it-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        // The served folder has to exist before nginx is started on it.
        fs::create_directories(Tree());
        server = std::make_unique<NginxServer>(Tree());
    }
    void TearDown() override {
        // The server goes first, so that its folder isn't deleted while it is still running.
        server.reset();
        fs::remove_all(root);
    }

    fs::path Tree() const { return root / "tree"; }
    fs::path Data() const { return root / "data"; }
    // Where the client keeps what it has patched. The last folder is "linux" here but "Linux" in
    // the package, which matters on a case-sensitive file system.
    fs::path Doc() const { return Data() / "com.saltmarch.client" / "bundles" / "linux"; }
    static fs::path BundleDir(const fs::path& package) {
        return package / "StreamingAssets" / "bundles" / "Linux";
    }

    // A content source whose game script names its revision; files maps asset paths to bytes.
    fs::path Source(const std::string& name, int revision,
                    const std::map<std::string, std::string>& files = {}) {
        // The name must be new within a test: copying onto files that already exist throws, as no
        // overwrite option is given.
        const fs::path src = root / ("src-" + name);
        fs::copy(fs::path(SALTMARCH_BINARY_DIR) / "content" / "demo-source", src,
                 fs::copy_options::recursive);
        std::string game = ReadAll(src / "lua" / "Logic" / "Game.lua");
        // Standard output is a file here: flushed at once, the line tells the test the scripts run.
        const std::string started =
            "print(\"Saltmarch demo: game started (\" .. DemoVersion.Name() .. \")\")";
        // The demo script must still contain the line exactly as spelled above. If it doesn't,
        // find gives npos and replace throws std::out_of_range, which fails the test here instead
        // of leaving it to wait for output that never comes.
        game.replace(game.find(started), started.size(),
                     "print(\"Saltmarch demo: game started (revision " + std::to_string(revision) +
                         ")\") io.stdout:flush()");
        WriteText(src / "lua" / "Logic" / "Game.lua", game);
        // Written after the copy, so an entry with the path of a demo asset replaces that asset.
        for (const auto& [path, bytes] : files) {
            WriteText(src / "assets" / path, bytes);
        }
        return src;
    }

    // Packs into a folder named after the source, so "src-7z-1" becomes "pkg-src-7z-1". A failure
    // is recorded with EXPECT because ASSERT can't be used in a function that returns a value; the
    // path is returned either way.
    fs::path Pack(const fs::path& src, int revision, std::vector<std::string> extra = {}) {
        const fs::path out = root / ("pkg-" + src.filename().string());
        std::vector<std::string> args{src.string(), out.string(), "--revision", std::to_string(revision),
                                      "--download", server->Url()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(RunTool("saltmarch-pack", args, root / "pack.log"), 0) << ReadAll(root / "pack.log");
        return out;
    }

    // Publishes the step between two packages into the served tree. A failing ASSERT leaves only
    // this function, and the calling test goes on. Both arguments may be the same package, which
    // leaves the server at that package's revision.
    void Publish(const fs::path& from, const fs::path& to, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{from.string(), to.string(), Tree().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(RunTool("saltmarch-publish", args, root / "publish.log"), 0)
            << ReadAll(root / "publish.log");
    }

    struct Run {
        pid_t pid = -1;
        fs::path log;
        // Stays empty after a kill or a timeout, and is -1 when the client was ended by a signal
        // of its own, so comparing with an expected status also fails in those cases.
        std::optional<int> exitStatus; // set when the client ended by itself
        std::string Output() const { return ReadAll(log); }
    };

    // Gives each client its own numbered log, so text printed by an earlier run can't satisfy a
    // wait on a later one.
    Run Start(const fs::path& package) {
        Run run;
        run.log = root / ("client-" + std::to_string(runs++) + ".log");
        run.pid = SpawnProcess(fs::path(SALTMARCH_BINARY_DIR) / "apps" / "saltmarch" / "saltmarch",
                               {"--package", package.string(), "--data", Data().string(), "--realtime",
                                "--yes", "--frames", "600"},
                               run.log);
        EXPECT_GT(run.pid, 0);
        return run;
    }

    // Polls until done() holds or the client ends; returns whether done() held. The client is killed
    // with SIGKILL when done() held, and always reaped.
    static bool KillWhen(Run& run, const std::function<bool()>& done, double seconds = 20) {
        // Covers a client that couldn't be spawned and one already reaped. Passing -1 on to kill
        // would signal every process the user may signal.
        if (run.pid <= 0) {
            return false;
        }
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        bool held = false;
        int status = 0;
        while (Clock::now() < deadline) {
            // Checked before the client's end, and again after it below, because the client may
            // reach the point and exit between two polls.
            if (done()) {
                held = true;
                break;
            }
            if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
                run.pid = -1;
                run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return done();
            }
            // The short sleep is what lets a test hit brief states, such as a temporary file that
            // exists only during a write.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Reached when the condition held and also at the deadline. SIGKILL can't be caught, so
        // the client gets no chance to clean up, and the blocking wait ensures that its files no
        // longer change when the caller inspects them.
        kill(run.pid, SIGKILL);
        waitpid(run.pid, &status, 0);
        run.pid = -1;
        return held;
    }

    // The run is held by reference and must outlive the predicate; the text is copied. Every call
    // reads the whole log again.
    static std::function<bool()> Printed(const Run& run, std::string text) {
        return [&run, text] { return run.Output().find(text) != std::string::npos; };
    }

    // The patch list the server publishes for the revision folder.
    std::string PublishedList(int revision) const {
        return ReadAll(Tree() / ("r" + std::to_string(revision)) / "bundles" / "linux" / "patch_info");
    }

    // Every path of the list is current: the document copy matches the list's digest, or there is none and
    // the package's copy matches it.
    void ExpectConverged(const fs::path& package, const std::string& list) const {
        // The stored list must equal the published one byte for byte, not just name the same
        // digests.
        EXPECT_EQ(ReadAll(Doc() / "patch_info"), list);
        const auto packaged = ListDigests(ReadAll(BundleDir(package) / "patch_info"));
        for (const auto& [path, digest] : ListDigests(list)) {
            // A document copy takes precedence: if it exists it must match, even when the package
            // holds a correct copy.
            if (fs::exists(Doc() / path)) {
                EXPECT_EQ(Quern::QTool::MD5_File((Doc() / path).string()), digest) << path;
            } else {
                const auto it = packaged.find(path);
                EXPECT_TRUE(it != packaged.end() && it->second == digest)
                    << path << " is neither patched nor packaged";
            }
        }
    }

    fs::path root;
    std::unique_ptr<NginxServer> server;
    int runs = 0;
    // Counts across the tests of the program, while the fixture object and its run number are new
    // for each test.
    static inline int counter = 0;
};

} // namespace

// The start-up boxes and the scripts that run, for trees published in the modes the client reads.
TEST_F(PatchIntegrationTest, PatchesInEachServerModeAndShowsTheRightBoxes) {
    // Stops before the size, which depends on the packed content.
    const std::string update =
        "\n== Update ==\nA new version of the game content is available.\nDownload size: ";
    const std::string tooOld =
        "\n== Update required ==\nThis version of the game is too old. Please install the "
        "new version from the store.\n";
    const std::string behind =
        "\n== Server behind ==\nThe update server holds an older version than this game. "
        "Please try again later.\n";
    struct Case {
        std::string name;
        // Packs and publishes; returns the client's package.
        std::function<fs::path()> setUp;
        std::string box;                // the box the client must show
        int startedRevision;            // the revision whose scripts run, 0 for none
        // These end with a space, the end of the URL in the log, so "note.txt.q " doesn't match a
        // request for "note.txt.q.7z".
        std::vector<std::string> asked; // requests the server must see
        // Has no closing space where a file is named, so "keep.txt.q" rules out both the plain and
        // the compressed request.
        std::string neverAsked;         // a request prefix the server must not see
    };
    // Between the two revisions the note changes and the other file doesn't, so a correct patch
    // fetches the first and leaves the second alone.
    const std::map<std::string, std::string> note1{{"text/note.txt", "first"}, {"text/keep.txt", "kept"}};
    const std::map<std::string, std::string> note2{{"text/note.txt", "second"}, {"text/keep.txt", "kept"}};
    const Case cases[] = {
        {"compressed",
         [&] {
             // The client gets revision 1 while the server offers 2. The script bundle differs as
             // well, since the game script prints its revision, and is therefore among the
             // expected requests.
             const fs::path v1 = Pack(Source("7z-1", 1, note1), 1);
             Publish(v1, Pack(Source("7z-2", 2, note2), 2), {"--compress"});
             return v1;
         },
         update,
         2,
         {"GET /r2/bundles/linux/text/note.txt.q.7z ", "GET /r2/bundles/linux/lua64/logic.luabundle.q.7z "},
         "GET /r2/bundles/linux/text/keep.txt.q"},
        // A new install in remote-base mode fetches the base set's list; the package is that base, so no
        // file comes from the base set.
        {"remote base",
         [&] {
             const fs::path v1 = Pack(Source("base-1", 1, note1), 1);
             Publish(v1, Pack(Source("base-2", 2, note2), 2));
             return v1;
         },
         update,
         2,
         {"GET /b_1/bundles/linux//patch_info ", "GET /r2/bundles/linux//patch_info ",
          "GET /r2/bundles/linux/text/note.txt.q "},
         "GET /b_1/bundles/linux/text/"},
        {"too old",
         [&] {
             const fs::path v1 = Pack(Source("old-1", 1, note1), 1);
             Publish(v1, Pack(Source("old-2", 2, note2), 2, {"--min-engine-revision", "1"}));
             return v1;
         },
         tooOld,
         0,
         {"GET /patch_version_linux "},
         "GET /r2/"},
        {"server behind",
         [&] {
             // The server is left at revision 1 while the client gets a package of revision 2.
             const fs::path v1 = Pack(Source("behind-1", 1, note1), 1);
             Publish(v1, v1);
             return Pack(Source("behind-2", 2, note2), 2);
         },
         behind,
         0,
         {"GET /patch_version_linux "},
         "GET /r1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins as a new install. The served tree isn't cleared; the case publishes
        // over it.
        fs::remove_all(Data());
        const fs::path package = c.setUp();
        // The access log grows over all cases, so its length before the start marks where this
        // client's requests begin.
        const std::size_t logStart = ReadAll(server->Folder() / "access.log").size();
        Run run = Start(package);
        const std::string started = "Saltmarch demo: game started (revision ";
        if (c.startedRevision != 0) {
            EXPECT_TRUE(KillWhen(run, Printed(run, started + std::to_string(c.startedRevision) + ")")));
        } else {
            // Either button of these boxes stops the game.
            KillWhen(run, [] { return false; });
            EXPECT_EQ(run.exitStatus, std::optional<int>(0));
        }
        const std::string output = run.Output();
        EXPECT_NE(output.find(c.box), std::string::npos) << output;
        if (c.startedRevision != 0) {
            EXPECT_NE(output.find(started + std::to_string(c.startedRevision) + ")"), std::string::npos)
                << output;
            EXPECT_EQ(output.find("== Update failed =="), std::string::npos) << output;
            ExpectConverged(package, PublishedList(c.startedRevision));
        } else {
            EXPECT_EQ(output.find(started), std::string::npos) << output;
            EXPECT_EQ(output.find(update), std::string::npos) << output;
            // A refused start must not leave a patch list behind, as that would mark content as
            // patched.
            EXPECT_FALSE(fs::exists(Doc() / "patch_info"));
        }
        const std::string requests = ReadAll(server->Folder() / "access.log").substr(logStart);
        for (const std::string& request : c.asked) {
            EXPECT_NE(requests.find(request), std::string::npos) << request << "\n" << requests;
        }
        EXPECT_EQ(requests.find(c.neverAsked), std::string::npos) << requests;
    }
}

// The client killed with SIGKILL at points of a patch of many files: no document file the list names ever
// holds other bytes than the list's, and restarting until the scripts run always ends at the new revision.
TEST_F(PatchIntegrationTest, ConvergesAfterKillsAtAnyPointOfAPatch) {
    // The fixed seed repeats the same file contents on each run. The delays below draw from the
    // same generator, so changing the number or size of the files changes them too.
    std::mt19937 random(7);
    const auto text = [&](std::size_t size) {
        std::string bytes(size, ' ');
        for (char& c : bytes) {
            // Gives codes 33 to 122, '!' to 'z': printable, with no spaces or line breaks.
            c = static_cast<char>('!' + random() % 90);
        }
        return bytes;
    };
    std::map<std::string, std::string> bulk;
    constexpr int kSmall = 300;
    constexpr int kLarge = 4;
    for (int i = 0; i < kSmall; ++i) {
        // Counting from 1000 keeps the names equally long, f1000 to f1299. With the large files
        // this makes 304 new files of about 19 MiB, enough work to interrupt partway.
        bulk["bulk/f" + std::to_string(1000 + i) + ".txt"] = text(24 * 1024);
    }
    for (int i = 0; i < kLarge; ++i) {
        bulk["bulk/large" + std::to_string(i) + ".txt"] = text(3 << 20);
    }
    const fs::path v1 = Pack(Source("crash-1", 1), 1);
    Publish(v1, Pack(Source("crash-2", 2, bulk), 2));
    const std::string list = PublishedList(2);
    const auto digests = ListDigests(list);
    const std::string oldVersion = ReadAll(BundleDir(v1) / "patch_version");

    const auto docFiles = [&] {
        std::vector<fs::path> files;
        std::error_code ec;
        // The error-code forms turn a folder that doesn't exist yet into an empty result instead
        // of an exception.
        for (auto it = fs::recursive_directory_iterator(Doc(), ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                files.push_back(it->path());
            }
        }
        return files;
    };
    const auto patched = [&](std::size_t count) {
        // The count is copied because the returned predicate outlives this call. The predicate
        // runs while the client is writing, so it too must bear a missing folder.
        return [&, count] {
            std::size_t n = 0;
            std::error_code ec;
            for (auto it = fs::directory_iterator(Doc() / "bulk", ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
                // Only the last extension counts, so a name that goes on after ".q" with a
                // temporary suffix isn't taken for a finished file.
                n += it->path().extension() == ".q" ? 1 : 0;
            }
            return n >= count;
        };
    };
    const auto listStored = [&] { return fs::exists(Doc() / "patch_info"); };
    // A patched file's temporary copy exists (or it is too late for one).
    const auto writing = [&] {
        std::error_code ec;
        for (auto it = fs::directory_iterator(Doc() / "bulk", ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (it->path().filename().string().find(".tmp") != std::string::npos) {
                return true;
            }
        }
        return listStored();
    };
    const auto expectNoStaleFile = [&](const std::string& point) {
        // Having no list yet is fine after a kill, but a stored one must already be the new one.
        if (listStored()) {
            EXPECT_EQ(ReadAll(Doc() / "patch_info"), list) << point;
        }
        for (const fs::path& file : docFiles()) {
            const std::string path = file.lexically_relative(Doc()).generic_string();
            // Files the list doesn't name, such as temporaries and the version file, are passed
            // over. The generic form gives the path with forward slashes for the lookup.
            if (const auto it = digests.find(path); it != digests.end()) {
                EXPECT_EQ(Quern::QTool::MD5_File(file.string()), it->second) << point << ": " << path;
            }
        }
    };

    struct Point {
        std::string name;
        std::function<bool()> reached;
        bool betweenVersionFiles = false;
    };
    std::vector<Point> points{
        {"first file", patched(1)},
        {"half the files", patched((kSmall + kLarge) / 2)},
        {"all but one file", patched(kSmall + kLarge - 1)},
        {"during a write", writing},
        {"between the version files", listStored, true},
    };
    // Random delays after the download was confirmed.
    const Run* current = nullptr;
    std::uniform_real_distribution<double> delay(0.0, 0.6);
    for (int i = 0; i < 3; ++i) {
        const auto wait = std::chrono::duration<double>(delay(random));
        // Holds the time at which the box was first seen. It is shared because a std::function may
        // be copied, and all copies must see the same start time.
        auto confirmed = std::make_shared<std::optional<Clock::time_point>>();
        points.push_back({std::to_string(wait.count()) + " s into the download",
                          [&current, wait, confirmed] {
                              if (!*confirmed &&
                                  current->Output().find("== Update ==") != std::string::npos) {
                                  *confirmed = Clock::now();
                              }
                              return *confirmed && Clock::now() - **confirmed >= wait;
                          },
                          false});
    }

    for (Point& point : points) {
        SCOPED_TRACE(point.name);
        fs::remove_all(Data());
        Run first = Start(v1);
        current = &first;
        // Built before the kill, which resets the process id to -1. The dot or end after the
        // number keeps id 123 from matching 1234.
        const std::regex killedTemporary("\\.tmp" + std::to_string(first.pid) + "(\\.|$)");
        EXPECT_TRUE(KillWhen(first, point.reached)) << first.Output();
        if (point.betweenVersionFiles && ReadAll(Doc() / "patch_version") != oldVersion) {
            // The kill came after the second rename: put back what a kill between the two leaves.
            WriteText(Doc() / "patch_version", oldVersion);
        }
        expectNoStaleFile("after the kill");
        bool finished = false;
        // The data folder is kept between restarts, so each one continues from what the last left.
        // A restart that doesn't start the scripts in time is killed as well, and the next must
        // cope with that.
        for (int restart = 0; restart < 3 && !finished; ++restart) {
            Run run = Start(v1);
            finished = KillWhen(run, Printed(run, "Saltmarch demo: game started (revision 2)"));
            expectNoStaleFile("after restart " + std::to_string(restart));
        }
        EXPECT_TRUE(finished);
        ExpectConverged(v1, list);
        // The killed run's temporary files are gone once a later run has patched.
        for (const fs::path& file : docFiles()) {
            EXPECT_FALSE(std::regex_search(file.filename().string(), killedTemporary)) << file;
        }
    }
}

// With --yes, a file the server never serves ends the client after three confirmed retries, each after a
// longer wait, with exit status 1 and the reason.
TEST_F(PatchIntegrationTest, WithYesAPatchThatKeepsFailingEndsAfterThreeRetries) {
    const std::map<std::string, std::string> note1{{"text/note.txt", "first"}};
    const std::map<std::string, std::string> note2{{"text/note.txt", "second"}};
    const fs::path v1 = Pack(Source("fail-1", 1, note1), 1);
    Publish(v1, Pack(Source("fail-2", 2, note2), 2));
    // The published list still names the file, so the client keeps asking for it and gets a 404.
    fs::remove(Tree() / "r2" / "bundles" / "linux" / "text" / "note.txt.q");
    Run run;
    run.log = root / "client-failing.log";
    const auto start = Clock::now();
    // Started by hand because the retries need more frames than the 600 that Start passes.
    run.pid = SpawnProcess(
        fs::path(SALTMARCH_BINARY_DIR) / "apps" / "saltmarch" / "saltmarch",
        {"--package", v1.string(), "--data", Data().string(), "--realtime", "--yes", "--frames", "6000"},
        run.log);
    KillWhen(
        run, [] { return false; }, 90);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string output = run.Output();
    EXPECT_EQ(run.exitStatus, std::optional<int>(1)) << output;
    std::size_t boxes = 0;
    for (std::size_t at = output.find("== Update failed =="); at != std::string::npos;
         at = output.find("== Update failed ==", at + 1)) {
        ++boxes;
    }
    // One box for the first failure and one after each of the three retries.
    EXPECT_EQ(boxes, 4u) << output;
    EXPECT_NE(output.find("(--yes: denying"), std::string::npos) << output;
    EXPECT_NE(output.find("last text/note.txt.q: HTTP/1.1 404 Not Found"), std::string::npos) << output;
    EXPECT_NE(output.find("[error] patch failed: 6 tries failed for 1 of "), std::string::npos) << output;
    // Waits of 1, 2 and 4 seconds between the tries.
    EXPECT_GE(seconds, 7.0);
    const std::string requests = ReadAll(server->Folder() / "access.log");
    std::size_t asked = 0;
    for (std::size_t at = requests.find("GET /r2/bundles/linux/text/note.txt.q "); at != std::string::npos;
         at = requests.find("GET /r2/bundles/linux/text/note.txt.q ", at + 1)) {
        ++asked;
    }
    // Four rounds, the first and three retries, of 6 tries each: 4 × 6 = 24.
    EXPECT_EQ(asked, 24u);
}
