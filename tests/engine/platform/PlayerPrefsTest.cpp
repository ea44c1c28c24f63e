/*
 * Checks that PlayerPrefs keeps typed values in memory and carries them through a database file to
 * a later session. The tests write values, then close and reopen the store or read the file from
 * another process, and compare what comes back. The fixture points the data home at a temporary
 * folder and collects logged errors, so a test can also tell whether the store complained. Damaged
 * files and a missing folder are covered as well.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "support/EngineFixture.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The cross-process test runs this executable again with this variable naming a store file. The child
// saves some values, changes more without saving and exits abruptly, all before any test starts.
constexpr const char* childFileVariable = "SALTMARCH_PREFS_CHILD_FILE";

// A static initialiser runs before main, so the child never reaches the test runner, and
// PlayerPrefs must already be usable at that point. In a normal run the variable is unset and this
// only yields false.
[[maybe_unused]] const bool childRan = [] {
    const char* file = std::getenv(childFileVariable);
    if (!file)
        return false;
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("saved", 7);
    PlayerPrefs::SetFloat("ratio", 0.1f);
    PlayerPrefs::SetString("name", "child");
    const bool saved = PlayerPrefs::Save();
    PlayerPrefs::SetInt("saved", 8);
    PlayerPrefs::SetString("unsaved", "lost");
    // _Exit skips destructors and exit handlers, so nothing gets a chance to write the pending
    // changes. The exit code tells the parent whether Save worked.
    std::_Exit(saved ? 0 : 1);
}();

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerPrefsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The message arrives as a view, so it is copied into a string that can outlive the
        // callback.
        Log::Subscribe(
            [this](std::string_view message, std::string_view, LogType type) {
                if (type == LogType::Error)
                    errors.emplace_back(message);
            },
            true);
        // The store is not opened here; a test's first PlayerPrefs call does that. The file path
        // is built afterwards because it depends on these settings.
        Application::Configure({.packagePath = root / "game", .dataHome = root / "home"});
        file = fs::path(Application::PersistentDataPath()) / "prefs.sqlite";
    }
    void TearDown() override {
        // The store is closed while its folder still exists, and only then is the folder removed.
        PlayerPrefs::Close();
        fs::remove_all(root);
        EngineFixture::TearDown();
    }

    // Close also writes pending changes, so tests can reopen without calling Save. That is the
    // difference from the child process, which ends without a Close.
    static void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(fs::path(Application::PersistentDataPath()) / "prefs.sqlite");
    }

    fs::path root;
    fs::path file;
    std::vector<std::string> errors;
};

TEST_F(PlayerPrefsTest, OpensLazilyInThePersistentDataFolder) {
    // Configuring alone creates no file. The first access does, even when it is only a read of a
    // missing key.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 4), 4);
    EXPECT_TRUE(fs::exists(file));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAcrossReopen) {
    struct Case {
        const char* key;
        enum { Int, Float, String } kind;
        std::int32_t number;
        float real;
        std::string text;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int. The
    // keys and texts with quotes must be stored as data and not run as SQL. The last string gives
    // its length of 15 so that it keeps the NUL in the middle and the literal's closing one.
    const Case cases[] = {
        {"int", Case::Int, -2147483647 - 1, 0, ""},
        {"float", Case::Float, 0, 2.5f, ""},
        {"string", Case::String, 0, 0, "zh_CN"},
        {"empty string", Case::String, 0, 0, ""},
        {"it's \"quoted\"; DROP TABLE prefs;--", Case::String, 0, 0, "x'); DELETE FROM prefs; --"},
        {"utf8 \xE4\xB8\xAD", Case::String, 0, 0, std::string("nul\0inside \xE6\x96\x87", 15)},
    };
    for (const Case& c : cases) {
        if (c.kind == Case::Int)
            PlayerPrefs::SetInt(c.key, c.number);
        else if (c.kind == Case::Float)
            PlayerPrefs::SetFloat(c.key, c.real);
        else
            PlayerPrefs::SetString(c.key, c.text);
    }
    // The first round reads the values as just set, the second after they have been through the
    // file.
    for (const bool reopened : {false, true}) {
        if (reopened)
            Reopen();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (reopened ? " after reopen" : ""));
            EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
            // A value read as another type gives the default.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.kind == Case::Int ? c.number : 99);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 9.5f), c.kind == Case::Float ? c.real : 9.5f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "def"), c.kind == Case::String ? c.text : "def");
        }
    }
    // Keys match exactly: the trailing space makes this a different key from int.
    EXPECT_FALSE(PlayerPrefs::HasKey("int "));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, FloatsSurviveBitForBit) {
    const float values[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::lowest(),
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
    // NaN is kept out of the table because only its being NaN is checked, not its exact bits.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // Comparing bits tells -0.0 from 0.0, which == treats as equal. The default 7.0 is not in
        // the table, so a lost key would show too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(values[i]))
            << values[i];
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 7.0f)));
}

TEST_F(PlayerPrefsTest, DeletionsReachTheFileOnSave) {
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::SetInt("again", 3);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("drop");
    PlayerPrefs::DeleteKey("again");
    // A key deleted and set again before the next save must end up with the new value, so the file
    // has to hold 4, neither 3 nor nothing.
    PlayerPrefs::SetInt("again", 4);
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("keep"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    EXPECT_EQ(PlayerPrefs::GetInt("again"), 4);

    PlayerPrefs::DeleteAll();
    // This comes after DeleteAll and must survive it, so the order of the two has to hold in the
    // file as well.
    PlayerPrefs::SetString("after", "yes");
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("again"));
    EXPECT_EQ(PlayerPrefs::GetString("after"), "yes");
}

TEST_F(PlayerPrefsTest, OnlySavedValuesOutliveTheProcess) {
    // This link names the running test program on Linux, which lets the child be the same
    // executable.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string command =
        std::string(childFileVariable) + "='" + file.string() + "' '" + self.string() + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    PlayerPrefs::Open(file);
    // The child set 8 after saving 7, and the 8 was lost with the process.
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "child");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // A real store cut short, to stand for a file damaged on disk.
    PlayerPrefs::Open(root / "source.sqlite");
    // 500 values of 100 bytes make at least 50,000 bytes, so cutting the file in half leaves a
    // genuine beginning with much of the data missing.
    for (int i = 0; i < 500; ++i)
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // Closing writes the values out, so the file is complete before it is read and cut.
    PlayerPrefs::Close();
    std::string truncated = ReadFile(root / "source.sqlite");
    truncated.resize(truncated.size() / 2);

    const std::string damaged[] = {"this is not a database at all, just some text that fills a page" +
                                       std::string(4096, 'x'),
                                   truncated};
    // The file set aside in the first round stays in place, so the second one has to take the next
    // free name.
    std::vector<fs::path> asides = {file.string() + ".corrupt", file.string() + ".corrupt.1"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        // The store must let go of the file before it is overwritten. The GetString below then
        // opens the damaged one.
        PlayerPrefs::Close();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged[i];
        errors.clear();

        // key1 was in the store that was cut, yet the default comes back: the new store starts
        // empty and takes nothing over from the old file.
        EXPECT_EQ(PlayerPrefs::GetString("key1", "fresh"), "fresh");
        EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("moved the unreadable file")));
        EXPECT_EQ(ReadFile(asides[i]), damaged[i]);

        PlayerPrefs::SetInt("new", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("new"), 1);
    }
}

TEST_F(PlayerPrefsTest, WithoutAPersistentFolderValuesStayInMemory) {
    // Clearing the settings leaves the persistent path empty, so there is nowhere to put a file.
    Application::ResetForTests();
    PlayerPrefs::SetInt("a", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The set, the get and the save together log two errors, so the missing folder is not reported
    // afresh on every call.
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
} // namespace Engine
