/*
 * Drives the HTTP helpers, single web loaders and the image cache through Lua chunks, then checks
 * what the callbacks left behind. SetUp installs rec, which turns one callback's arguments into a
 * comma-joined entry of the global log, and tag, which makes a callback that puts its own name
 * first. A test starts requests with Run, lets frames pass with Log, and compares the joined
 * entries, so arguments, call count and order show up in one string. Lua globals outlive a chunk,
 * so a test empties log before a new phase and keeps a loader in a global when a later chunk needs
 * it. Some results are also checked from C++, through the request counts of the test server and
 * the static cache helper.
 */
#include "engine/platform/Application.h"
#include "foundation/web/WebResourcesHelper.h"
#include "support/BoundLuaState.h"
#include "support/LogCapture.h"
#include "support/WebReports.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using BrixFramework::WebResourcesHelper;

// The script surface of the HTTP utilities and the web image cache, driven from a real script state. Each
// script appends what its callbacks receive to the global list `log`.
class LuaNetTest : public WebFixture {
protected:
    // The base fixture goes first because the script prelude embeds Url(""). rec counts with
    // select('#', ...), so a nil argument is kept and printed as "nil", while an empty string
    // leaves nothing after its comma: "again,0,tex," and "one,0,tex,nil" are different outcomes.
    // Userdata prints as "tex", which keeps object addresses out of the expected text.
    void SetUp() override {
        WebFixture::SetUp();
        lua.emplace();
        Run("log = {}\n"
            "function rec(...)\n"
            "  local parts = {}\n"
            "  for i = 1, select('#', ...) do\n"
            "    local v = select(i, ...)\n"
            "    parts[#parts + 1] = type(v) == 'userdata' and 'tex' or tostring(v)\n"
            "  end\n"
            "  log[#log + 1] = table.concat(parts, ',')\n"
            "end\n"
            "function tag(name) return function(...) rec(name, ...) end end\n"
            "base = '" +
            Url("") + "'");
    }
    // Reverse order of SetUp: the script state is destroyed while the base fixture is still up.
    void TearDown() override {
        lua.reset();
        WebFixture::TearDown();
    }

    void Run(const std::string& chunk) { lua->State().DoString(chunk); }
    std::string Error(const std::string& chunk) { return lua->Error(chunk); }
    // The log so far, "|"-joined, after the requests have settled.
    std::string Log(int frames = 12) {
        // The condition never becomes true, so it cannot end the wait early; a second, unwanted
        // callback then has frames in which to show itself.
        RunSettled([] { return false; }, frames);
        auto values = lua->State().DoString("return table.concat(log, '|')");
        // table.concat gives a string even for an empty log, so the optional holds a value here.
        return *values.at(0).AsString();
    }

    std::optional<BoundLuaState> lua;
};

// On the default fixed step and without waiting for transfers between frames, as a fixed-step run of the
// client steps: game time keeps pace with the server, so answers that take a fifth of a second arrive well
// within the 5-second time-out (150 steps, far less than that on the wall clock when nothing holds them
// back), while a stalled one times out on scaled time.
TEST_F(LuaNetTest, FixedStepRunMeetsTheServerAsARealTimeRunDoes) {
    Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>());
    // The stalled request gets one attempt and a time-out of 1, so it should end with code 2 and
    // no text, while the two delayed ones end with code 0.
    Run("local H = RillSDK.HttpUtils\n"
        "H.Get(base .. '/delay/fixed-get/200', tag('get'))\n"
        "H.Post(base .. '/delay/fixed-post/200', '{}', tag('post'))\n"
        "H.Put(base .. '/stall/fixed', '{}', tag('stall'), 1, 1)\n");
    auto count = [&] { return *lua->State().DoString("return #log").at(0).AsNumber(); };
    // Stops at three entries or after 600 frames, so a lost callback ends in a failed comparison
    // and not in an endless loop.
    for (int i = 0; i < 600 && count() < 3; ++i) {
        Engine::PlayerLoop::RunFrame();
    }
    // Sorted first, because the order in which the three requests finish is not part of what is
    // tested.
    auto values = lua->State().DoString("table.sort(log) return table.concat(log, '|')");
    EXPECT_EQ(*values.at(0).AsString(), "get,0,ok 1|post,0,ok 1|stall,2,nil");
}

TEST_F(LuaNetTest, TextRequestsReportOnceWithCodeAndText) {
    // A /flaky/<name>/<n> address answers 500 until its n-th request. With n = 2, get1 has the
    // default single attempt and reports the 500, while get2 has two attempts and reports "ok 2".
    // The /echo post passes nil as its callback, which must be accepted.
    Run("local H = RillSDK.HttpUtils\n"
        "H.Get(base .. '/flaky/g/2', tag('get1'))\n"
        "H.Get(base .. '/flaky/h/2', tag('get2'), 2)\n"
        "H.Post(base .. '/status/404', '{}', tag('post'))\n"
        "H.Post(base .. '/echo', '{}', nil, 1)\n"
        "H.Put(base .. '/flaky/p/1', '{}', tag('put'), 1, 5)\n"
        "H.Delete(base .. '/status/500', 'x', tag('del'))\n");
    std::string log = Log();
    for (const char* entry :
         {"get1,1,HTTP/1.1 500 Internal Server Error", "get2,0,ok 2", "post,1,HTTP/1.1 404 Not Found",
          "put,0,ok 1", "del,1,HTTP/1.1 500 Internal Server Error"}) {
        EXPECT_NE(log.find(entry), std::string::npos) << entry << " in " << log;
    }
    // Four separators mean five entries: one for each request with a callback and none for the
    // /echo post. A callback fired twice would raise the count.
    EXPECT_EQ(std::count(log.begin(), log.end(), '|'), 4) << log;

    // Files: the code alone for a download; a missing upload file answers at once.
    std::string cache = Engine::Application::TemporaryCachePath();
    // The download callback receives the code and nothing else, hence "file,0" with no third
    // field. The upload is started second but logged first, since its missing file is noticed
    // without waiting for the server.
    Run("log = {}\n"
        "RillSDK.HttpUtils.GetToFile(base .. '/bytes/5', tag('file'), '" +
        cache +
        "/f.bin')\n"
        "RillSDK.HttpUtils.PostFile(base .. '/echo', '" +
        cache + "/none', 'f', '{}', tag('up'), 1)\n");
    EXPECT_EQ(Log(), "up,1,file not exist|file,0");
    EXPECT_EQ(std::filesystem::file_size(cache + "/f.bin"), 5u);

    // A callback that raises is reported to the log and never called again.
    LogCapture capture;
    // rec runs before error, so each call leaves an entry even though it raises. Three attempts
    // are allowed, and the single entry shows that an error in the callback does not count as a
    // failed attempt to be repeated.
    Run("log = {}\nRillSDK.HttpUtils.Get(base .. '/flaky/z/1', function(c) rec('raise', c) error('boom') "
        "end, 3)");
    EXPECT_EQ(Log(), "raise,0");
    // Its reference was released: the collector takes the function.
    Run("held = setmetatable({}, {__mode = 'k'})\n"
        "local fn = function() error('again') end\n"
        "held[fn] = true\n"
        "RillSDK.HttpUtils.Get(base .. '/status/404', fn)\n");
    // Called for its frames alone: the 404 must be delivered before the collector can be expected
    // to free fn.
    Log();
    // An empty held table means the entry went away with its key; a reference kept after the
    // answer would leave it there.
    auto left = lua->State().DoString("collectgarbage() collectgarbage() return next(held) == nil");
    EXPECT_TRUE(*left.at(0).AsBool());
    bool logged = false;
    // The capture also covers the 'again' error, so the messages are searched for "boom" and not
    // compared one by one.
    for (const auto& e : capture.Take()) {
        logged = logged || e.message.find("boom") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(LuaNetTest, ArgumentMismatchesNameTheMember) {
    // Each chunk has a wrong argument count or type. Post accepts an attempt count after the
    // callback, so its fifth argument is the error; Put is refused when the attempt count comes
    // without a time-out. The last two rows look for just a fragment, as their messages do not
    // name the member.
    const struct {
        const char* chunk;
        const char* text;
    } cases[] = {
        {"RillSDK.HttpUtils.Get('u')", "invalid arguments to method: RillSDK.HttpUtils.Get"},
        {"RillSDK.HttpUtils.Get('u', 1)", "invalid arguments to method: RillSDK.HttpUtils.Get"},
        {"RillSDK.HttpUtils.Post('u', '{}', rec, 1, 2)",
         "invalid arguments to method: RillSDK.HttpUtils.Post"},
        {"RillSDK.HttpUtils.Put('u', '{}', rec, 1)", "invalid arguments to method: RillSDK.HttpUtils.Put"},
        {"RillSDK.HttpUtils.Delete('u', '{}', rec, 1)",
         "invalid arguments to method: RillSDK.HttpUtils.Delete"},
        {"RillSDK.HttpUtils.New(1)", "invalid arguments to ctor method: RillSDK.HttpUtils.New"},
        {"BrixFramework.WebLoader.New('a')", "invalid arguments to ctor method: BrixFramework.WebLoader.New"},
        {"BrixFramework.WebResourcesHelper.New(1)",
         "invalid arguments to ctor method: BrixFramework.WebResourcesHelper.New"},
        {"RillSDK.HttpUtils.GetToFile('u', rec)", "arguments"},
        {"RillSDK.DelegateResponseCallBack(1)", "function expected"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Error(c.chunk).find(c.text), std::string::npos) << c.chunk << ": " << Error(c.chunk);
    }
    // "no error" is what Error returns for a chunk that ran through, so a failed assert inside the
    // script would show up as different text.
    EXPECT_EQ(Error("assert(RillSDK.HttpUtils.New() ~= nil)\n"
                    "assert(BrixFramework.WebResourcesHelper.New() ~= nil)"),
              "no error");
}

TEST_F(LuaNetTest, TextureRequestsFromScripts) {
    // Covers both callback forms: plain functions, and a delegate built with an owner table, which
    // arrives as the first argument self. The response code is not userdata to Lua, so rec prints
    // it as a number, yet it still compares with ResponseCode.SUCC and has ToInt.
    Run("local H = RillSDK.HttpUtils\n"
        "H.GetTextureFromServer(base .. '/png/t/2/2', tag('server'), 1, 5)\n"
        "H.GetTextureFromServer(base .. '/bytes/10', tag('bad'), 1, 5)\n"
        "local owner = {name = 'owner'}\n"
        "local d = RillSDK.DelegateTextureResponseCallBack(function(self, code, tex, msg)\n"
        "  rec('delegate', self.name, code == RillSDK.ResponseCode.SUCC, tex) end, owner)\n"
        "H.GetTexture(base .. '/png/t/3/1', d, 1, 5)\n"
        "H.GetTexture(base .. '/status/403', function(code, tex, msg) rec('plain', code:ToInt(), tex, msg) "
        "end, 2, 5)\n");
    std::string log = Log(20);
    for (const char* entry : {"server,0,tex,nil", "bad,1,nil,Image data could not be decoded.",
                              "delegate,owner,true,tex", "plain,1,nil,HTTP/1.1 403 Forbidden"}) {
        EXPECT_NE(log.find(entry), std::string::npos) << entry << " in " << log;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '|'), 3) << log;
    // Both images are served under the name t, so two hits mean one request each.
    EXPECT_EQ(Hits("t"), 2);
}

TEST_F(LuaNetTest, CacheSharesOneDownloadAndAnswersEachCallbackOnce) {
    // Both calls for 'one' come before any frame has run, so the second finds the download under
    // way and joins it. The last argument asks for the image to be written to the cache folder.
    Run("local W = BrixFramework.WebResourcesHelper\n"
        "W.setLocalCacheFolder('web')\n"
        "W.LoadTexture(base .. '/png/one/2/2', 'one', tag('first'), true)\n"
        "W.LoadTexture(base .. '/png/one/2/2', 'one', tag('second'), true)\n"
        "W.LoadTexture(base .. '/status/404', 'gone', tag('fail1'), false)\n"
        "W.LoadTexture(base .. '/status/404', 'gone', tag('fail2'), false)\n");
    // Each download answers its callbacks in call order; the two downloads may end in either order.
    std::string log = Log();
    EXPECT_NE(log.find("first,0,tex,nil|second,0,tex,nil"), std::string::npos) << log;
    EXPECT_NE(log.find("fail1,1,nil,HTTP/1.1 404 Not Found|fail2,1,nil,HTTP/1.1 404 Not Found"),
              std::string::npos)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '|'), 3) << log;
    // One hit for two callbacks: the request was shared by key.
    EXPECT_EQ(Hits("one"), 1);
    EXPECT_TRUE(WebResourcesHelper::FileExistInCache("one"));
    EXPECT_FALSE(WebResourcesHelper::FileExistInCache("gone"));

    // Loaded: answers at once and refreshes the stamp; failed: no answer; from the file once valid.
    Run("log = {}\n"
        "local W = BrixFramework.WebResourcesHelper\n"
        "W.LoadTexture('', 'one', tag('again'), false)\n"
        "W.LoadTexture('', 'gone', tag('never'), false)\n"
        "W.ReleaseAllLoaders()\n"
        "W.LoadTexture(base .. '/png/one/2/2', 'one', tag('web'), false)\n");
    // An answer from memory carries an empty message, one from the web a nil message. 'gone' stays
    // silent because its failed loader is still in the table. After ReleaseAllLoaders 'one' is
    // downloaded again although its file exists, since CacheValid is not yet set; that is the
    // second hit.
    EXPECT_EQ(Log(), "again,0,tex,|web,0,tex,nil");
    EXPECT_EQ(Hits("one"), 2);
    Run("log = {}\n"
        "local W = BrixFramework.WebResourcesHelper\n"
        "W.ReleaseAllLoaders()\n"
        "W.CacheValid = true\n"
        "W.LoadTexture(base .. '/png/one/2/2', 'one', tag('disk'), false)\n"
        "assert(W.FileExistInCache('one'))\n"
        "W.ForceLoadFromWeb(base .. '/png/one/2/2', 'one', tag('force'), false)\n"
        "assert(not W.FileExistInCache('one'))\n");
    // With CacheValid set, 'disk' is served from the file and costs no request. ForceLoadFromWeb
    // deletes that file at once and downloads, which brings the hits from 2 to 3.
    EXPECT_EQ(Log(), "disk,0,tex,|force,0,tex,nil");
    EXPECT_EQ(Hits("one"), 3);
    // The forced load still holds the key 'one', and a direct web load does not replace a loader
    // that is already there but raises an error.
    EXPECT_NE(Error("local W = BrixFramework.WebResourcesHelper\n"
                    "W.LoadTextureFromWeb('', 'one', rec, false)"),
              "no error");
}

TEST_F(LuaNetTest, LoadersAndSettingsFromScripts) {
    // Zeros leave the defaults 1, 5 and 100 in place, and a loader limit of 1 is ignored, so 50
    // survives the third call. StartLoad moves a loader from IDLE to LOADTEXTURE before it
    // returns, but leaves one with an empty address IDLE.
    Run("local W = BrixFramework.WebResourcesHelper\n"
        "W.setWebParams(0, 0, 0)\n"
        "assert(W.retry == 1 and W.timeOut == 5 and W.maxLoaderCount == 100)\n"
        "W.setWebParams(3, 10, 50)\n"
        "assert(W.retry == 3 and W.timeOut == 10 and W.maxLoaderCount == 50)\n"
        "W.setWebParams(1, 5, 1)\n"
        "assert(W.maxLoaderCount == 50)\n"
        "local L = BrixFramework.WebLoader.New('k', base .. '/png/ld/1/1')\n"
        "assert(L:GetLoaderState() == BrixFramework.WebLoaderState.IDLE)\n"
        "L:AddFinishCallback(tag('cb'))\n"
        "L:StartLoad()\n"
        "assert(L.state == BrixFramework.WebLoaderState.LOADTEXTURE)\n"
        "loader = L\n"
        "local idle = BrixFramework.WebLoader.New('e', '')\n"
        "idle:StartLoad()\n"
        "assert(idle:GetLoaderState() == BrixFramework.WebLoaderState.IDLE)\n");
    EXPECT_EQ(Log(), "cb,0,tex,nil");
    // On a finished loader GetResult calls back within the call and sets the use stamp. Release
    // drops the texture and marks the loader disposed, after which GetResult stays silent.
    Run("assert(loader.state == BrixFramework.WebLoaderState.LOADEND and loader.texture ~= nil)\n"
        "loader:GetResult(tag('now'))\n"
        "assert(loader.lastUseStamp > 0)\n"
        "loader:Release()\n"
        "assert(loader.disposed and loader.texture == nil)\n"
        "loader:GetResult(tag('released'))\n");
    // No frames are asked for, because 'now' was logged inside GetResult; "cb" is still there as
    // log was not emptied.
    EXPECT_EQ(Log(0), "cb,0,tex,nil|now,0,tex,");
}

TEST_F(LuaNetTest, CallbackListsAndLoaderTableAsProperties) {
    // Assigning callbackList replaces the whole list, so the earlier a is not called an extra
    // time. The callbacks run in list order, b then a, and hostCallback follows them. Functions
    // read back compare equal to those stored.
    Run("local L = BrixFramework.WebLoader.New('k', base .. '/png/ld/1/1')\n"
        "local a, b = tag('a'), tag('b')\n"
        "local function host(code, tex, err) rec('host', code:ToInt(), tex ~= nil, err) end\n"
        "L:AddFinishCallback(a)\n"
        "assert(#L.callbackList == 1 and L.callbackList[1] == a)\n"
        "L.callbackList = {b, a}\n"
        "assert(L.hostCallback == nil)\n"
        "L.hostCallback = host\n"
        "assert(L.hostCallback == host)\n"
        "L:StartLoad()\n"
        "loader = L\n");
    EXPECT_EQ(Log(), "b,0,tex,nil|a,0,tex,nil|host,0,true,nil");
    // Finishing empties the list, so no callback can fire again from it; the host callback is
    // checked only after ClearAllCallback.
    Run("assert(#loader.callbackList == 0)\n"
        "loader:ClearAllCallback()\n"
        "assert(loader.hostCallback == nil)\n");

    // New alone does not register a loader. Assigning loadersDict makes the table match the new
    // value: K is absent from the second one and gets disposed, while M is in both and lives on.
    // rawequal shows that scripts get the same object back, not a new wrapper.
    Run("local W = BrixFramework.WebResourcesHelper\n"
        "assert(next(W.loadersDict) == nil)\n"
        "local K, M = BrixFramework.WebLoader.New('k', ''), BrixFramework.WebLoader.New('m', '')\n"
        "W.loadersDict = {k = K, m = M}\n"
        "assert(rawequal(W.loadersDict.k, K) and rawequal(W.loadersDict.m, M))\n"
        "W.loadersDict = {m = M}\n"
        "assert(K.disposed and not M.disposed and W.loadersDict.k == nil)\n");
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), std::vector<std::string>{"m"});
    EXPECT_NE(WebResourcesHelper::FindLoader("m"), nullptr);
    EXPECT_NE(Error("BrixFramework.WebResourcesHelper.loadersDict = {x = 1}")
                  .find("table of matching keys and values expected"),
              std::string::npos);
    // The refused assignment changed nothing: the value is rejected before the old table is
    // touched.
    EXPECT_EQ(WebResourcesHelper::LoaderKeys(), std::vector<std::string>{"m"});
}
