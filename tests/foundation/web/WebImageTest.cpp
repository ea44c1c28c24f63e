/*
 * Tests image loading from C++: downloads that become textures or failure texts, the files the
 * cache writes, and the limit on loaders held at once. Download tests gather callback results in
 * reports and then inspect the single entry. The eviction tests put hand-made loaders straight
 * into the static table, with chosen states and use stamps, so the choice of victim depends on no
 * network timing. Those stamps are compared in game time, which is why frames are run before any
 * loader is added.
 */
#include "engine/platform/Application.h"
#include "foundation/web/HttpUtils.h"
#include "foundation/web/WebLoader.h"
#include "foundation/web/WebResourcesHelper.h"
#include "support/WebReports.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using BrixFramework::WebLoader;
using BrixFramework::WebLoaderState;
using BrixFramework::WebResourcesHelper;
using RillSDK::ResponseCode;

namespace {

// One callback call as received. msg keeps a missing text apart from an empty one: success gives
// nullopt, a request with zero attempts gives "".
struct TextureReport {
    ResponseCode code;
    Engine::Texture2D* tex;
    std::optional<std::string> msg;
};

} // namespace

class WebImageTest : public WebFixture {
protected:
    std::vector<TextureReport> reports;

    // The callback holds this, so it must not be called once the fixture is gone.
    RillSDK::DelegateTextureResponseCallBack Collect() {
        return [this](ResponseCode code, Engine::Texture2D* tex, const std::optional<std::string>& msg) {
            reports.push_back({code, tex, msg});
        };
    }
    // Makes one request and leaves exactly one report. The wait ends at the first report, and
    // eight more frames then give a wrong second one time to arrive before the size is checked.
    void Fetch(const std::string& url, int retry = 1, float timeOut = 5) {
        reports.clear();
        RillSDK::HttpUtils::GetTexture(url, Collect(), retry, timeOut);
        RunSettled([&] { return !reports.empty(); });
        Frames(8);
        ASSERT_EQ(reports.size(), 1u) << url;
    }
};

TEST_F(WebImageTest, ImageRequestsDecodeOrFailWithTheirText) {
    Fetch(Url("/png/a/5/3"), 2);
    ASSERT_EQ(reports[0].code, ResponseCode::SUCC);
    ASSERT_NE(reports[0].tex, nullptr);
    EXPECT_EQ(reports[0].msg, std::nullopt);
    EXPECT_EQ(reports[0].tex->Width(), 5);
    EXPECT_EQ(reports[0].tex->Height(), 3);
    Engine::Color topRight = reports[0].tex->GetPixel(4, 2); // rows run bottom to top
    // The tolerance is finer than one step of an 8-bit channel (1/255 is about 0.0039), so the red
    // byte has to be exactly 160.
    EXPECT_NEAR(topRight.r, 160 / 255.0f, 1e-3);
    EXPECT_NEAR(topRight.g, 0, 1e-3);
    EXPECT_EQ(Hits("a"), 1);

    // Failures never carry a texture; every attempt is made, the last text is reported.
    const struct {
        std::string url;
        int retry;
        std::string text;
    } failures[] = {
        {Url("/status/404"), 1, "HTTP/1.1 404 Not Found"},
        {Url("/flaky/img/9"), 2, "HTTP/1.1 500 Internal Server Error"},
        {Url("/bytes/64"), 1, "Image data could not be decoded."},
        {"", 3, "WebRequest is null."},
        {Url("/png/never/2/2"), 0, ""},
    };
    for (const auto& f : failures) {
        Fetch(f.url, f.retry);
        EXPECT_EQ(reports[0].code, ResponseCode::FAIL) << f.url;
        EXPECT_EQ(reports[0].tex, nullptr) << f.url;
        // An optional without a value is not equal to "", so the zero-attempt row demands a text
        // that is present but empty.
        EXPECT_EQ(reports[0].msg, f.text) << f.url;
    }
    EXPECT_EQ(Hits("img"), 2);
    EXPECT_EQ(Hits("never"), 0);
}

TEST_F(WebImageTest, StalledImageTimesOutAfterTheWait) {
    reports.clear();
    float start = Engine::Time::TimeSinceStart();
    float reportedAt = 0;
    RillSDK::HttpUtils::GetTexture(
        Url("/stall/slow"),
        [&](ResponseCode code, Engine::Texture2D* tex, const std::optional<std::string>& msg) {
            reportedAt = Engine::Time::TimeSinceStart();
            reports.push_back({code, tex, msg});
        },
        2, 1.0f);
    // Runs a fixed 40 frames with no early stop, so a second report would still be counted; the
    // callback notes its own time because the loop goes on after it.
    Frames(40);
    ASSERT_EQ(reports.size(), 1u);
    // Per attempt: more than 1 s of summed steps, then the 1 s wait.
    EXPECT_GT(reportedAt - start, 4.0f);
    EXPECT_LT(reportedAt - start, 5.5f);
    EXPECT_EQ(reports[0].code, ResponseCode::TIME_OUT);
    EXPECT_EQ(reports[0].tex, nullptr);
    EXPECT_EQ(reports[0].msg, "Request time out.");
}

TEST_F(WebImageTest, CacheFilesAreJpegsThatDecode) {
    WebResourcesHelper::setLocalCacheFolder("web");
    Fetch(Url("/png/c/6/4"));
    // The path and the later ReadCache use the same key, so both must resolve to the same file.
    auto path = *WebResourcesHelper::CacheFilePath("k");
    ASSERT_TRUE(WebResourcesHelper::SaveTextureInFile(path, reports[0].tex));
    auto bytes = *WebResourcesHelper::ReadCache("k");
    ASSERT_GE(bytes.size(), 4u);
    // 0xFF 0xD8 opens every JPEG stream. The source was a PNG and the key has no extension, so the
    // format comes from the save itself.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);

    Engine::Texture2D* back = WebResourcesHelper::LoadLocalTextureByFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 6);
    EXPECT_EQ(back->Height(), 4);
    // Lossy, but close to the source on average.
    auto original = reports[0].tex->GetPixels();
    auto decoded = back->GetPixels();
    ASSERT_EQ(decoded.size(), original.size());
    float error = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        error += std::abs(decoded[i].r - original[i].r) + std::abs(decoded[i].g - original[i].g) +
                 std::abs(decoded[i].b - original[i].b);
    }
    // Mean difference per channel: 6 x 4 pixels give 24 x 3 = 72 values, so the sum must stay
    // under 5.76.
    EXPECT_LT(error / (3 * decoded.size()), 0.08f);

    // A file that does not decode still gives the plain texture; missing, empty and outside paths none.
    std::ofstream(Engine::Application::TemporaryCachePath() + "/junk") << "junk";
    Engine::Texture2D* junk =
        WebResourcesHelper::LoadLocalTextureByFile(Engine::Application::TemporaryCachePath() + "/junk");
    ASSERT_NE(junk, nullptr);
    // The width of 4 identifies the plain texture. A non-null result therefore does not prove that
    // the file was decoded.
    EXPECT_EQ(junk->Width(), 4);
    EXPECT_EQ(WebResourcesHelper::LoadLocalTextureByFile(""), nullptr);
    EXPECT_EQ(WebResourcesHelper::LoadLocalTextureByFile(path.string() + ".missing"), nullptr);
    EXPECT_FALSE(WebResourcesHelper::SaveTextureInFile(path, nullptr));
    auto outside = std::filesystem::path(Engine::Application::PersistentDataPath()) / "k.jpg";
    // Saving is confined to the cache folder: a valid texture with a path in the persistent data
    // folder is refused, and no file is created.
    EXPECT_FALSE(WebResourcesHelper::SaveTextureInFile(outside, back));
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(WebImageTest, FullTableEvictsTheFirstFailedElseTheOldest) {
    // The two zeros are ignored and only the limit of 3 takes effect.
    WebResourcesHelper::setWebParams(0, 0, 3);
    Frames(8); // game time 2 s
    // Sets state and stamp by hand and starts no download. The stamps used below stay under 2, so
    // they lie in the past of the game clock.
    auto add = [](const std::string& key, WebLoaderState state, float stamp) {
        auto loader = std::make_shared<WebLoader>(key, "");
        loader->state = state;
        loader->lastUseStamp = stamp;
        WebResourcesHelper::_addLoader(key, loader);
    };
    using Keys = std::vector<std::string>;
    add("a", WebLoaderState::LOADEND, 1.5f);
    add("b", WebLoaderState::LOADEND, 0.5f);
    add("c", WebLoaderState::LOADEND, 1.0f);
    add("d", WebLoaderState::LOADEND, 1.75f); // evicts b; d takes its place
    // LoaderKeys follows slots, not age: d sits in the middle, where b was.
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "d", "c"}));
    add("e", WebLoaderState::LOADTEXTURE, 0); // evicts c (1.0)
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "d", "e"}));
    add("f", WebLoaderState::LOADEND, 1.9f); // evicts e: a running download has stamp 0
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "d", "f"}));
    // f has the newest stamp, 1.9, so its removal can only come from its ERROR state.
    WebResourcesHelper::FindLoader("f")->state = WebLoaderState::ERROR;
    add("g", WebLoaderState::LOADEND, 0.1f); // the failed one goes whatever the times
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "d", "g"}));
    // A key already held is refused before anything is evicted: the table is full and g, at 0.1,
    // is the oldest, yet all three stay.
    EXPECT_THROW(add("a", WebLoaderState::IDLE, 0), std::invalid_argument);
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "d", "g"}));

    WebResourcesHelper::ReleaseLoader("d");
    // The released slot is reused, so h lands between a and g and nobody is evicted.
    add("h", WebLoaderState::LOADEND, 1.0f);
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), (Keys{"a", "h", "g"}));
    WebResourcesHelper::ReleaseAllLoaders();
    EXPECT_TRUE(WebResourcesHelper::LoaderKeys().empty());
}

TEST_F(WebImageTest, EvictedDownloadStillFinishesAndWritesItsFile) {
    WebResourcesHelper::setLocalCacheFolder("web");
    WebResourcesHelper::setWebParams(0, 0, 2);
    // Moves the game clock forward so that the stamp 0.5 below is not in the future.
    Frames(4);
    WebResourcesHelper::LoadTextureFromWeb(Url("/png/ev/2/2"), "ev", {}, true);
    auto other = std::make_shared<WebLoader>("x", "");
    other->lastUseStamp = 0.5f;
    WebResourcesHelper::_addLoader("x", other);
    // The table holds ev and x. The running download still has stamp 0, older than the 0.5 of x,
    // so ev is the one to go.
    WebResourcesHelper::_addLoader("y", std::make_shared<WebLoader>("y", "")); // evicts the running one
    EXPECT_EQ(WebResourcesHelper::FindLoader("ev"), nullptr);
    // With the loader out of the table and no callback given, the file is the only sign left that
    // the download ran to its end.
    RunSettled([] { return WebResourcesHelper::FileExistInCache("ev"); });
    EXPECT_TRUE(WebResourcesHelper::FileExistInCache("ev"));
}
