/*
 * Checks the file side of the image cache and its settings, without loading an image. A key has to
 * be a plain file name inside one folder below the temporary cache path, and the tests place real
 * files outside that reach to show they are neither found nor deleted. Reads, writes and clearing
 * are then checked on disk. The settings are static, so their test resets them before each row.
 */
#include "foundation/web/WebResourcesHelper.h"

#include "engine/platform/Application.h"
#include "support/WebReports.h"

#include <filesystem>
#include <fstream>

using BrixFramework::WebResourcesHelper;

class WebResourcesHelperTest : public WebFixture {
protected:
    std::filesystem::path Cache() const { return Engine::Application::TemporaryCachePath(); }
    // Creates the parent folders first, since opening an output stream does not create them.
    static void Touch(const std::filesystem::path& p) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

TEST_F(WebResourcesHelperTest, KeysAreFileNamesInTheCacheFolder) {
    ASSERT_TRUE(WebResourcesHelper::setLocalCacheFolder("web"));
    EXPECT_TRUE(std::filesystem::is_directory(Cache() / "web"));
    EXPECT_EQ(WebResourcesHelper::CacheFilePath("a.jpg"), Cache() / "web" / "a.jpg");

    // These files exist so that a key which wrongly escaped the folder would hit something real
    // and be noticed.
    Touch(Cache() / "victim");
    Touch(Cache() / "web" / "sub" / "victim");
    // Joining a path with an absolute one discards the left side, so "/etc/hostname" would leave
    // the cache folder altogether if it were accepted. The backslash form is refused too, even
    // where that character is legal in a file name.
    for (const char* key : {"", ".", "..", "../victim", "sub/victim", "sub\\victim", "/etc/hostname"}) {
        EXPECT_EQ(WebResourcesHelper::CacheFilePath(key), std::nullopt) << key;
        EXPECT_FALSE(WebResourcesHelper::FileExistInCache(key)) << key;
        // Nothing is returned to check here; the two victims still existing after the loop is the
        // proof.
        WebResourcesHelper::DeleteCache(key);
    }
    EXPECT_TRUE(std::filesystem::exists(Cache() / "victim"));
    EXPECT_TRUE(std::filesystem::exists(Cache() / "web" / "sub" / "victim"));

    for (const char* folder : {"..", "a/b", "/tmp"}) {
        EXPECT_FALSE(WebResourcesHelper::setLocalCacheFolder(folder)) << folder;
        // A refused folder leaves the earlier one in force.
        EXPECT_EQ(WebResourcesHelper::baseFolder, "web");
    }
}

TEST_F(WebResourcesHelperTest, FilesAreWrittenReadDeletedAndCleared) {
    WebResourcesHelper::setLocalCacheFolder("web");
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
    auto path = *WebResourcesHelper::CacheFilePath("k1");
    ASSERT_TRUE(WebResourcesHelper::SaveEncodedInFile(path, jpeg));
    EXPECT_TRUE(WebResourcesHelper::FileExistInCache("k1"));
    EXPECT_EQ(WebResourcesHelper::ReadCache("k1"),
              std::vector<std::uint8_t>(std::begin(jpeg), std::end(jpeg)));
    // One byte over a file of four: reading back exactly {1} shows that the old content was
    // replaced, with no tail left.
    const std::uint8_t other[] = {1};
    ASSERT_TRUE(WebResourcesHelper::SaveEncodedInFile(path, other));
    EXPECT_EQ(WebResourcesHelper::ReadLocalFile(path), std::vector<std::uint8_t>{1});

    auto outside = std::filesystem::path(Engine::Application::PersistentDataPath()) / "x.jpg";
    EXPECT_FALSE(WebResourcesHelper::SaveEncodedInFile(outside, jpeg));
    EXPECT_FALSE(std::filesystem::exists(outside));
    // A file that cannot be read gives nullopt, which callers can tell from an empty file.
    EXPECT_EQ(WebResourcesHelper::ReadLocalFile(""), std::nullopt);
    EXPECT_EQ(WebResourcesHelper::ReadLocalFile(Cache() / "web" / "missing"), std::nullopt);

    WebResourcesHelper::DeleteCache("k1");
    EXPECT_FALSE(WebResourcesHelper::FileExistInCache("k1"));
    EXPECT_EQ(WebResourcesHelper::ReadCache("k1"), std::nullopt);

    Touch(Cache() / "web" / "a");
    Touch(Cache() / "web" / "b");
    Touch(Cache() / "web" / "sub" / "c");
    // Removes the files directly in the folder and does not descend, so sub/c survives.
    WebResourcesHelper::ClearCache();
    EXPECT_FALSE(std::filesystem::exists(Cache() / "web" / "a"));
    EXPECT_FALSE(std::filesystem::exists(Cache() / "web" / "b"));
    EXPECT_TRUE(std::filesystem::exists(Cache() / "web" / "sub" / "c"));

    // Set directly, so no folder is created as setLocalCacheFolder would do. Clearing a folder
    // that does not exist must not throw.
    WebResourcesHelper::baseFolder = "gone";
    WebResourcesHelper::ClearCache();
}

TEST(WebResourcesHelperParams, OnlyUsableValuesChangeSettings) {
    struct Case {
        int retry;
        float timeOut;
        int max;
        int expectRetry;
        float expectTimeOut;
        int expectMax;
    };
    // Each value is judged on its own: in the last row 1 equals the default, 0.5 is taken as a
    // time-out, and 2 is the smallest limit shown to be accepted, while 1 in the row above falls
    // back to 100.
    const Case cases[] = {{0, 0, 0, 1, 5.0f, 100},
                          {3, 10, 50, 3, 10.0f, 50},
                          {-1, -2, 1, 1, 5.0f, 100},
                          {1, 0.5f, 2, 1, 0.5f, 2}};
    for (const Case& c : cases) {
        // Without the reset, the third row would see 3, 10 and 50 left by the second, because
        // refused values keep what was there.
        WebResourcesHelper::ResetForTests();
        WebResourcesHelper::setWebParams(c.retry, c.timeOut, c.max);
        EXPECT_EQ(WebResourcesHelper::retry, c.expectRetry);
        EXPECT_EQ(WebResourcesHelper::timeOut, c.expectTimeOut);
        EXPECT_EQ(WebResourcesHelper::maxLoaderCount, c.expectMax);
    }
}
