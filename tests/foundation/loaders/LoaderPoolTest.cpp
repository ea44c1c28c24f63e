/*
 * Exercises the loader pool: how requests find an existing loader, how references are counted, and
 * when released loaders are collected. A request goes through LoaderFactory, which returns a
 * pooled loader or starts a new one; callbacks run during later frames, or inside the call if the
 * result is already there. A release that uses up the references marks the loader as ready for
 * disposal, and a collection in a later frame disposes of it unless a new request revives it
 * first. Tests drive this by stepping frames. The last ones cover rejected urls and the web text
 * request.
 */
#include "engine/net/WebRequest.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFile.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Quern::LoaderBase;
using Quern::LoaderFactory;
using Quern::LoaderMode;

class LoaderPoolTest : public PackageFixture {
protected:
    static LoaderFactory& Pool() { return LoaderFactory::Instance(); }
    // The lookup goes by url alone, so it would also be true for a newer loader with the same url.
    // Call it before such a loader is requested.
    static bool Pooled(const std::shared_ptr<Quern::LoaderFile>& l) {
        return Pool().GetTypeDict(typeid(Quern::LoaderFile)).contains(l->Url);
    }
};

// Urls are lower-cased before the lookup, so the two spellings meet in one loader with a count of
// 2. Callbacks wait for completion and run in the order they were added.
TEST_F(LoaderPoolTest, RequestsForOneUrlShareALoader) {
    std::vector<std::string> calls;
    auto first = LoaderFactory::LoadFile("TEXT/Hello.txt", LoaderMode::Async, [&](bool ok, LoaderBase&) {
        calls.push_back(ok ? "first" : "first-failed");
    });
    auto second = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async, [&](bool ok, LoaderBase&) {
        calls.push_back(ok ? "second" : "second-failed");
    });
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount, 2);
    EXPECT_EQ(first->Url, "text/hello.txt");
    EXPECT_TRUE(calls.empty());
    Frames(5);
    ASSERT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // The loader is complete by now, so the callback runs before LoadFile returns, even in async
    // mode.
    LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async,
                            [&](bool ok, LoaderBase&) { calls.push_back(ok ? "third" : ""); });
    EXPECT_EQ(calls.back(), "third");
    EXPECT_EQ(Pool().GetCount<Quern::LoaderFile>(), 1);
}

TEST_F(LoaderPoolTest, SyncRequestDoesNotWaitForARunningAsyncLoader) {
    auto async = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async);
    ASSERT_FALSE(async->IsCompleted);
    EXPECT_EQ(LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async), async);
    // A sync caller needs the result on return, so it gets a second loader rather than the one
    // still running. The async loader is not cancelled and finishes during the frames below.
    auto sync = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    EXPECT_NE(sync, async);
    EXPECT_TRUE(sync->IsCompleted && sync->IsSuccess());
    // The sync slot wins from now on, whatever the mode.
    EXPECT_EQ(LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async), sync);
    Frames(5);
    EXPECT_TRUE(async->IsSuccess());
    EXPECT_EQ(Pool().GetCount<Quern::LoaderFile>(), 1);
}

TEST_F(LoaderPoolTest, ForcedSyncLoadsCompleteInsideTheCall) {
    LoaderFactory::SetForceSyncLoad(true);
    bool called = false;
    // The async mode asked for is overridden by the forced setting, so no frame has to pass.
    auto loader = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async,
                                          [&](bool ok, LoaderBase&) { called = ok; });
    EXPECT_TRUE(loader->IsLoadModeSync());
    EXPECT_TRUE(called);
}

TEST_F(LoaderPoolTest, ReleasedLoaderIsRevivedBeforeTheCollection) {
    Frames(1); // the first check after start-up collects
    auto loader = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    LoaderFactory::ReleaseLoader(loader, false);
    EXPECT_TRUE(loader->IsReadyDisposed);
    // A released loader no longer reports success although its data is still loaded. The new
    // request restores it, takes it off the list of unused loaders and starts counting at 1 again.
    EXPECT_FALSE(loader->IsSuccess());
    bool ok = false;
    auto again = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async,
                                         [&](bool isOk, LoaderBase&) { ok = isOk; });
    EXPECT_EQ(again, loader);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(loader->IsReadyDisposed);
    EXPECT_EQ(loader->RefCount, 1);
    EXPECT_TRUE(Pool().UnUsesLoaders.empty());
}

TEST_F(LoaderPoolTest, CollectionRunsOnTheIntervalOrAtOnceWhenAsked) {
    Frames(1);
    auto timed = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    LoaderFactory::ReleaseLoader(timed, false);
    const float interval = LoaderFactory::GcIntervalTime();
    // Steps frames while one more frame of 1/30 second would still end before the interval is
    // over, and requires the loader to survive each of them. The two frames after the loop then
    // cross the limit.
    while (Engine::Time::TimeSinceStart() + 1.0f / 30 < LoaderFactory::LastGcTime() + interval) {
        Frames(1);
        ASSERT_FALSE(timed->IsDisposed);
    }
    Frames(2);
    // The shared pointer held here keeps the object itself alive, so its state can still be read
    // after disposal.
    EXPECT_TRUE(timed->IsDisposed);
    EXPECT_FALSE(Pooled(timed));

    auto now = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    EXPECT_NE(now, timed);
    // Asking for an immediate collection does not collect inside this call; it happens in the next
    // frame.
    LoaderFactory::ReleaseLoader(now, true);
    Frames(1);
    EXPECT_TRUE(now->IsDisposed);
    // The file loader's bundle loader went in a later pass of the same collection.
    EXPECT_EQ(Pool().GetCount<Quern::LoaderAsset>(), 0);
    EXPECT_TRUE(Quern::ParserAsset::Cache().empty());
}

TEST_F(LoaderPoolTest, ReleaseCountsAndCallbacks) {
    auto loader = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async);
    std::vector<bool> seen;
    loader->AddCallback([&](bool ok, LoaderBase& l) {
        seen.push_back(ok);
        // The first callback drops the only reference, so the count goes from 1 to 0 in the middle
        // of the batch. The second callback still runs but is told false.
        LoaderFactory::ReleaseLoader(l.shared_from_this(), false);
    });
    loader->AddCallback([&](bool ok, LoaderBase&) { seen.push_back(ok); });
    Frames(5);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(loader->RefCount, 0);
    // Releasing once too often takes the count to -1, yet the loader must not be listed twice for
    // collection.
    LoaderFactory::ReleaseLoader(loader, false);
    EXPECT_EQ(loader->RefCount, -1);
    EXPECT_EQ(Pool().UnUsesLoaders.size(), 1u);

    auto cached = LoaderFactory::LoadBytes("cur_files_info.txt", LoaderMode::Sync);
    // The first of these releases leaves the count at 1; it takes the second to bring it to 0 and
    // make the loader ready for disposal.
    LoaderFactory::CacheReleaseLoader(cached, false);
    EXPECT_EQ(cached->RefCount, 1);
    LoaderFactory::CacheReleaseLoader(cached, false);
    EXPECT_EQ(cached->RefCount, 0);
    EXPECT_TRUE(cached->IsReadyDisposed);
}

TEST_F(LoaderPoolTest, ThrowingCallbackIsReportedAndTheBatchGoesOn) {
    LogCapture log;
    bool later = false;
    auto loader = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Async, [](bool, LoaderBase&) {
        throw std::runtime_error("callback broke");
    });
    // This callback has to be told true although an earlier one threw and the loader was disposed
    // meanwhile. The result is gone only after the batch.
    loader->AddCallback([&](bool ok, LoaderBase&) { later = ok; });
    loader->Dispose(); // disposed while loading: its clean-up runs once it completes
    Frames(5);
    EXPECT_TRUE(later);
    EXPECT_TRUE(loader->IsCompleted);
    EXPECT_FALSE(loader->HasResult());
    bool reported = false;
    for (const auto& e : log.Take()) {
        reported |= e.message.find("callback broke") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(LoaderPoolTest, QuitApplicationKeepsTheLoader) {
    auto loader = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    loader->OnApplicationQuit();
    // Once the quit notice has been given, even a forced disposal leaves the loader and its result
    // untouched.
    loader->ForceDispose();
    EXPECT_FALSE(loader->IsDisposed);
    EXPECT_TRUE(loader->IsSuccess());
}

TEST_F(LoaderPoolTest, UrlsOutsideTheContentFolderFail) {
    LogCapture log;
    // The list covers an absolute path, parent steps at the start and in the middle, a drive
    // letter, and backslashes. Each is refused inside the call despite async mode, with one log
    // entry per url.
    for (const char* url : {"/etc/passwd", "../secret.q", "ui/../../x", "c:/x", "a\\..\\b"}) {
        SCOPED_TRACE(url);
        bool called = false;
        bool ok = true;
        auto loader = LoaderFactory::LoadBytes(url, LoaderMode::Async, [&](bool isOk, LoaderBase&) {
            called = true;
            ok = isOk;
        });
        EXPECT_TRUE(called);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(loader->IsError);
    }
    EXPECT_EQ(log.Take().size(), 5u);
    EXPECT_TRUE(LoaderFactory::LoadBytes("cur_files_info.txt", LoaderMode::Sync)->IsSuccess());
    // Two dots inside a name are no parent step, so this url is looked up normally and fails
    // because there is no such file. That failure writes no log entry, unlike the refusals above.
    EXPECT_FALSE(LoaderFactory::LoadBytes("no..dots", LoaderMode::Sync)->IsSuccess());
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(LoaderPoolTest, WebTextRequestReportsFailureAndUnescapes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Code units become UTF-8, and a surrogate pair is joined first: d83d and de00 give U+1F600,
    // which takes four bytes. An escaped punctuation mark loses its backslash, while unknown, cut
    // off or trailing escapes stay as written.
    const Case cases[] = {
        {R"(a\nb\tc)", "a\nb\tc"},
        {R"(\u00e9\u4e2d)", "\xc3\xa9\xe4\xb8\xad"},
        {R"(\ud83d\ude00)", "\xf0\x9f\x98\x80"},
        {R"(\\ and \.)", "\\ and ."},
        {R"(bad \q escape)", R"(bad \q escape)"},
        {R"(cut \u12)", R"(cut \u12)"},
        {R"(trailing \)", R"(trailing \)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoaderFactory::UnescapeText(c.in), c.out) << c.in;
    }
    std::vector<bool> results;
    LoaderFactory::LoadInfoByWebRequest("http://127.0.0.1:1/none", [&](bool ok, const std::string& text) {
        results.push_back(ok);
        EXPECT_TRUE(text.empty());
    });
    // The transfer runs outside the frame loop, so each round waits for it and then steps a frame
    // to let the callback run. The limit of 300 rounds turns a callback that never comes into a
    // failed comparison instead of a hang.
    for (int i = 0; i < 300 && results.empty(); ++i) {
        Engine::WebRequest::WaitForTransfers(10);
        Frames(1);
    }
    EXPECT_EQ(results, std::vector<bool>{false});
}

} // namespace
