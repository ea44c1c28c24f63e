/*
 * Checks the folders, settings and run state that Application reports after it is configured, and
 * which thread MainThread regards as the main one. Application is used through static calls, so
 * each Configure replaces what the previous one set, and ResetForTests clears it. The fixture
 * gives every test a temporary root, under which the package and data folders are placed. The main
 * thread test needs no folders and runs without the fixture.
 */
#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace Engine {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public EngineFixture {
protected:
    // The base fixture is set up first and torn down last, so the engine state it manages
    // surrounds the life of the temporary folder.
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineFixture::TearDown();
    }

    fs::path root;
};

// One platform with the paths expected for it. An @ in an expected path stands for the temporary
// root, which is known only at run time.
struct ProfileCase {
    RuntimePlatform platform;
    const char* package; // relative to the test folder
    const char* dataPath;
    const char* streamingAssetsPath;
    const char* persistentDataPath;
    const char* temporaryCachePath;
    const char* folderName;
    bool mobile;
    const char* operatingSystemPrefix;
};

TEST_F(PlatformTest, ProfilesLayOutTheirFolders) {
    // The trailing slash in game/ and the detour in ./apk/../game.apk must both be gone from the
    // reported paths, so these rows also check that paths are normalised.
    const ProfileCase cases[] = {
        {RuntimePlatform::LinuxPlayer, "game/", "@/game", "@/game/StreamingAssets", "@/home/org.test.app",
         "@/home/cache/org.test.app", "Linux", false, "Linux"},
        {RuntimePlatform::Android, "./apk/../game.apk", "@/game.apk", "jar:file://@/game.apk!/assets",
         "@/home/files", "@/home/cache", "Android", true, "Android OS "},
    };
    // The comparisons are on plain text, so the root is resolved first: a temporary folder reached
    // through a symbolic link would otherwise be spelled in two ways.
    const std::string base = fs::canonical(root).generic_string();
    const auto expand = [&](std::string text) {
        if (const auto at = text.find('@'); at != std::string::npos)
            text.replace(at, 1, base);
        return text;
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.folderName);
        ApplicationSettings settings;
        settings.packagePath = fs::canonical(root) / c.package;
        settings.dataHome = fs::canonical(root) / "home/";
        settings.platform = c.platform;
        settings.identifier = "org.test.app";
        Application::Configure(settings);

        EXPECT_EQ(Application::Platform(), c.platform);
        EXPECT_EQ(Application::DataPath(), expand(c.dataPath));
        EXPECT_EQ(Application::StreamingAssetsPath(), expand(c.streamingAssetsPath));
        EXPECT_EQ(Application::PersistentDataPath(), expand(c.persistentDataPath));
        EXPECT_EQ(Application::TemporaryCachePath(), expand(c.temporaryCachePath));
        // The test makes neither folder itself. The Linux row leaves home/cache behind as a parent
        // folder, so the Android row also shows that an existing cache folder is accepted.
        EXPECT_TRUE(fs::is_directory(Application::PersistentDataPath()));
        EXPECT_TRUE(fs::is_directory(Application::TemporaryCachePath()));
        EXPECT_EQ(Application::PlatformFolderName(), c.folderName);
        EXPECT_EQ(Application::IsMobilePlatform(), c.mobile);
        EXPECT_FALSE(Application::IsEditor());
        // Only the start is fixed, because the rest of the text may vary with the system.
        EXPECT_TRUE(Application::OperatingSystem().starts_with(c.operatingSystemPrefix))
            << Application::OperatingSystem();
        EXPECT_FALSE(Application::DeviceModel().empty());
    }
}

TEST_F(PlatformTest, SettingsAndDeviceFactsReadBack) {
    // The package path is never created in this test, and Configure accepts it all the same.
    ApplicationSettings settings{.packagePath = root / "game",
                                 .dataHome = root / "home",
                                 .platform = RuntimePlatform::LinuxPlayer,
                                 .developmentBuild = true,
                                 .version = "2.3.4",
                                 .identifier = "org.test.app",
                                 .productName = "Test Product",
                                 .systemLanguage = "ChineseTraditional"};
    Application::Configure(settings);
    EXPECT_TRUE(Application::IsDevelopmentBuild());
    EXPECT_EQ(Application::Version(), "2.3.4");
    EXPECT_EQ(Application::Identifier(), "org.test.app");
    EXPECT_EQ(Application::ProductName(), "Test Product");
    EXPECT_EQ(Application::SystemLanguage(), "ChineseTraditional");
    // These values depend on the machine running the test, so only lower bounds can be checked.
    EXPECT_GE(Application::ProcessorCount(), 1);
    EXPECT_GT(Application::SystemMemorySize(), 0);
    EXPECT_EQ(Application::Is64BitProcess(), sizeof(void*) == 8);
}

TEST_F(PlatformTest, ConfigureRejectsMissingFolders) {
    // Each call leaves out one of the two required folders, so neither can stand in for the other.
    EXPECT_THROW(Application::Configure({.packagePath = root / "game"}), std::invalid_argument);
    EXPECT_THROW(Application::Configure({.dataHome = root / "home"}), std::invalid_argument);
    // A data home under a plain file cannot hold folders.
    std::ofstream(root / "file") << "x";
    // The parent of home is the plain file written above, so creating the folder fails in the file
    // system and not in the argument check.
    EXPECT_THROW(Application::Configure({.packagePath = root / "game", .dataHome = root / "file" / "home"}),
                 fs::filesystem_error);
}

TEST_F(PlatformTest, QuitKeepsTheFirstExitCodeAndPauseIsPlainState) {
    EXPECT_FALSE(Application::IsQuitting());
    Application::Quit(3);
    // Quit only records the request and lets the caller run on. The second call does not replace
    // the first code, so 3 stays.
    Application::Quit(5);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::ExitCode(), 3);

    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::ResetForTests();
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_EQ(Application::ExitCode(), 0);
    EXPECT_FALSE(Application::IsPaused());
    // With the settings cleared there is no data home, and the path reads as empty.
    EXPECT_EQ(Application::PersistentDataPath(), "");
}

TEST(MainThreadTest, TheLastBoundThreadIsTheMainThread) {
    MainThread::Bind();
    EXPECT_TRUE(MainThread::IsCurrent());
    // Starting at true means that only the worker's own answer can turn it false.
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = MainThread::IsCurrent(); }).join();
    EXPECT_FALSE(workerIsMain);

    // Binding from a worker takes the role away from this thread, even though the worker has ended
    // by the next check.
    std::thread([] { MainThread::Bind(); }).join();
    EXPECT_FALSE(MainThread::IsCurrent());
    // Binding is shared by the whole process, so the role is taken back before other tests run.
    MainThread::Bind();
    EXPECT_TRUE(MainThread::IsCurrent());
}

} // namespace
} // namespace Engine
