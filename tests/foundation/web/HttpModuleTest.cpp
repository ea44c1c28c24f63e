#include "foundation/web/HttpUtils.h"
#include "support/LogCapture.h"
#include "support/WebReports.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

using RillSDK::HttpModule;
using RillSDK::ResponseCode;

class HttpModuleTest : public WebFixture {
protected:
    // Starts a request, runs settled frames until it reports and then some more; returns the frame offset of
    // the report from the frame the request started in.
    int RunToReport(const std::function<void(RillSDK::DelegateResponseCallBack)>& start, Reports& reports) {
        int startFrame = Engine::Time::FrameCount();
        start(reports.Callback());
        RunSettled([&] { return !reports.list.empty(); });
        RunSettled([] { return false; }, 12);
        EXPECT_EQ(reports.list.size(), 1u) << "exactly one report";
        return reports.list.empty() ? -1 : reports.list.front().frame - startFrame;
    }
    std::string Echoed(const std::function<void(RillSDK::DelegateResponseCallBack)>& start) {
        Reports reports;
        RunToReport(start, reports);
        EXPECT_EQ(reports.Only().code, ResponseCode::SUCC);
        return reports.Only().text.value_or("<none>");
    }
};

TEST_F(HttpModuleTest, EveryRequestFormArrivesByteForByte) {
    std::string host = "Host: " + server->Host() + "\r\n";
    std::string url = Url("/echo");
    struct Case {
        const char* name;
        std::function<void(RillSDK::DelegateResponseCallBack)> start;
        std::string expected;
    };
    const Case cases[] = {
        {"get", [&](auto cb) { HttpModule::RequestGet(url, cb, 1, 5); },
         "GET /echo HTTP/1.1\r\n" + host + "Accept: */*\r\n\r\n"},
        {"post json", [&](auto cb) { HttpModule::PostJson(url, R"({"n":"é"})", cb, 1, 5); },
         "POST /echo HTTP/1.1\r\n" + host +
             "Accept: */*\r\nContent-Type: application/json\r\nContent-Length: 10\r\n\r\n{\"n\":\"é\"}"},
        {"put json", [&](auto cb) { HttpModule::PutJson(url, "{}", cb, 1, 5); },
         "PUT /echo HTTP/1.1\r\n" + host +
             "Accept: */*\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}"},
        {"delete adds no header", [&](auto cb) { HttpModule::RequestDelete(url, "gone", cb, 1, 5); },
         "DELETE /echo HTTP/1.1\r\n" + host + "Accept: */*\r\nContent-Length: 4\r\n\r\ngone"},
        {"post headers in map order",
         [&](auto cb) {
             HttpModule& m = HttpModule::Ins();
             m.StartRoutine(m.HttpPost(url, "", RillSDK::HeaderList{{"X-B", "2"}, {"X-A", "1"}}, cb, 1, 5));
         },
         "POST /echo HTTP/1.1\r\n" + host + "Accept: */*\r\nX-B: 2\r\nX-A: 1\r\nContent-Length: 0\r\n\r\n"},
        {"put with no headers",
         [&](auto cb) {
             HttpModule& m = HttpModule::Ins();
             m.StartRoutine(m.HttpPut(url, "x", std::nullopt, cb, 1, 5));
         },
         "PUT /echo HTTP/1.1\r\n" + host + "Accept: */*\r\nContent-Length: 1\r\n\r\nx"},
        {"query text of a json get",
         [&](auto cb) {
             RillSDK::HttpUtils::HttpRequest(url, {{"mobile", "138"}, {"n", 1}, {"smscode", "1 2"}}, cb,
                                             false);
         },
         "GET /echo?mobile=138&smscode=1+2 HTTP/1.1\r\n" + host + "Accept: */*\r\n\r\n"},
        {"json post of a map",
         [&](auto cb) {
             RillSDK::HttpUtils::HttpRequest(url, {{"b", "x"}, {"a", 2}}, cb, true);
         },
         "POST /echo HTTP/1.1\r\n" + host +
             "Accept: */*\r\nContent-Type: application/json\r\nContent-Length: "
             "15\r\n\r\n{\"b\":\"x\",\"a\":2}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Echoed(c.start), c.expected) << c.name;
    }
}

TEST_F(HttpModuleTest, AttemptsWaitsAndOneReport) {
    struct Case {
        const char* name;
        std::function<void(RillSDK::DelegateResponseCallBack)> start;
        ResponseCode code;
        std::optional<std::string> text; // none: any transport description
        int frames;                      // from the start to the report, at 4 frames a second
        std::string hitName;
        int hits;
    };
    const Case cases[] = {
        {"first attempt answers", [&](auto cb) { HttpModule::RequestGet(Url("/flaky/m1/1"), cb, 3, 5); },
         ResponseCode::SUCC, "ok 1", 1, "m1", 1},
        {"second of three answers after one wait",
         [&](auto cb) { HttpModule::RequestGet(Url("/flaky/m2/2"), cb, 3, 5); }, ResponseCode::SUCC, "ok 2",
         6, "m2", 2},
        {"error status on every attempt, body dropped",
         [&](auto cb) { HttpModule::RequestGet(Url("/flaky/m3/99"), cb, 2, 5); }, ResponseCode::FAIL,
         "HTTP/1.1 500 Internal Server Error", 10, "m3", 2},
        {"connection reset", [&](auto cb) { HttpModule::PostJson(Url("/reset/m4"), "{}", cb, 2, 5); },
         ResponseCode::FAIL, std::nullopt, 10, "m4", 2},
        {"no attempts", [&](auto cb) { HttpModule::RequestGet(Url("/flaky/m5/1"), cb, 0, 5); },
         ResponseCode::SUCC, "", 0, "m5", 0},
        {"empty address, no waits", [&](auto cb) { HttpModule::PostJson("", "{}", cb, 3, 5); },
         ResponseCode::FAIL, "url is empty", 0, "", 0},
        {"empty address for a form", [&](auto cb) { HttpModule::PostForm("", {}, cb, 2, 5); },
         ResponseCode::FAIL, "url is empty", 0, "", 0},
        {"not found", [&](auto cb) { HttpModule::RequestDelete(Url("/nothing"), "", cb, 1, 5); },
         ResponseCode::FAIL, "HTTP/1.1 404 Not Found", 5, "", 0},
    };
    for (const Case& c : cases) {
        Reports reports;
        int frames = RunToReport(c.start, reports);
        ASSERT_EQ(reports.list.size(), 1u) << c.name;
        const Report& r = reports.list.front();
        EXPECT_EQ(r.code, c.code) << c.name;
        if (c.text) {
            EXPECT_EQ(r.text, c.text) << c.name;
        } else {
            ASSERT_TRUE(r.text.has_value()) << c.name;
            EXPECT_FALSE(r.text->empty()) << c.name;
            EXPECT_FALSE(r.text->starts_with("HTTP/1.1")) << c.name;
        }
        EXPECT_EQ(frames, c.frames) << c.name;
        if (!c.hitName.empty()) {
            EXPECT_EQ(Hits(c.hitName), c.hits) << c.name;
        }
    }
}

TEST_F(HttpModuleTest, TruncatedBodyFailsWithTheTransportText) {
    Reports reports;
    int frames = RunToReport([&](auto cb) { HttpModule::RequestGet(Url("/truncated"), cb, 1, 5); }, reports);
    EXPECT_EQ(reports.Only().code, ResponseCode::FAIL);
    EXPECT_NE(reports.Only().text.value_or("").find("90 bytes remaining"), std::string::npos)
        << *reports.Only().text;
    EXPECT_EQ(frames, 5);
}

// A hostile server: a script reply longer than its bound and a small picture claiming gigabytes of pixels
// are each refused with one log line, before the bytes or the pixels are held.
TEST_F(HttpModuleTest, RepliesAndPicturesAreRefusedPastTheirBounds) {
    LogCapture log;
    const auto refusals = [&log](std::string_view text) {
        int n = 0;
        for (const LogCapture::Entry& entry : log.Take())
            n += entry.message.find(text) != std::string::npos;
        return n;
    };
    Reports reports;
    RunToReport(
        [&](auto cb) {
            HttpModule::RequestGet(Url("/bytes/" + std::to_string(HttpModule::MaxReplyBytes + 1)), cb, 1, 30);
        },
        reports);
    EXPECT_EQ(reports.Only().code, ResponseCode::FAIL);
    EXPECT_EQ(reports.Only().text, "Body larger than 16777216 bytes");
    EXPECT_EQ(refusals("download refused: "), 1);

    struct Picture {
        std::string path;
        bool decodes;
    };
    for (const Picture& picture : {Picture{"/pngclaim/16384/16384", false},
                                   Picture{"/pngclaim/4097/4096", false}, Picture{"/png/fits/4/4", true}}) {
        std::vector<Engine::Texture2D*> textures;
        RillSDK::HttpUtils::GetTexture(
            Url(picture.path),
            [&](ResponseCode, Engine::Texture2D* tex, const std::optional<std::string>&) {
                textures.push_back(tex);
            },
            1, 5);
        RunSettled([&] { return !textures.empty(); });
        ASSERT_EQ(textures.size(), 1u) << picture.path;
        EXPECT_EQ(textures[0] != nullptr, picture.decodes) << picture.path;
        EXPECT_EQ(refusals("picture refused: "), picture.decodes ? 0 : 1) << picture.path;
    }
}

TEST_F(HttpModuleTest, StalledServerTimesOutOnScaledTime) {
    // Summed time 1.0 at the fifth check is not yet more than the time-out; the sixth check times out,
    // then the 1-second wait follows every attempt, the last one too.
    Reports text;
    int start = Engine::Time::FrameCount();
    HttpModule::RequestGet(Url("/stall/s1"), text.Callback(), 2, 1.0f);

    Reports bytes;
    auto request = std::shared_ptr<Engine::WebRequest>(Engine::WebRequest::Get(Url("/stall/s2")));
    HttpModule& m = HttpModule::Ins();
    m.StartRoutine(m.getBytesData(request, bytes.Callback(), 1.0f));

    Frames(4);
    EXPECT_TRUE(bytes.list.empty());
    Frames(1);
    ASSERT_EQ(bytes.list.size(), 1u);
    EXPECT_EQ(bytes.list[0].code, ResponseCode::TIME_OUT);
    EXPECT_EQ(bytes.list[0].text, std::nullopt);
    EXPECT_FALSE(request->IsDone()) << "the caller's request keeps running";
    request->Abort();

    Frames(12);
    EXPECT_TRUE(text.list.empty());
    Frames(1);
    ASSERT_EQ(text.list.size(), 1u);
    EXPECT_EQ(text.list[0].code, ResponseCode::TIME_OUT);
    EXPECT_EQ(text.list[0].text, std::nullopt);
    EXPECT_EQ(text.list[0].frame - start, 18);

    Frames(20);
    EXPECT_EQ(text.list.size(), 1u);
    EXPECT_EQ(bytes.list.size(), 1u);
}

TEST_F(HttpModuleTest, TimeOutClockStopsWhileTimeScaleIsZero) {
    Reports reports;
    HttpModule::RequestGet(Url("/stall/s3"), reports.Callback(), 1, 1.0f);
    Engine::Time::SetTimeScale(0);
    Frames(40);
    EXPECT_TRUE(reports.list.empty());
    Engine::Time::SetTimeScale(1);
    Frames(9);
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_EQ(reports.list[0].code, ResponseCode::TIME_OUT);
}

TEST_F(HttpModuleTest, FaultsInCreatorsAndCallbacksReportOnceAndLogNoSecrets) {
    LogCapture log;
    const std::string secretUrl = Url("/flaky/secret/99?token=QSECRET");
    const std::string secretBody = "{\"password\":\"BSECRET\"}";

    Reports creator;
    HttpModule& m = HttpModule::Ins();
    m.StartRoutine(m.HttpPost(secretUrl, secretBody, RillSDK::HeaderList{{"X-Bad", "a\r\nb"}},
                              creator.Callback(), 3, 5));
    ASSERT_EQ(creator.list.size(), 1u);
    EXPECT_EQ(creator.list[0].code, ResponseCode::FAIL);

    int calls = 0;
    HttpModule::PostJson(
        secretUrl, secretBody,
        [&](ResponseCode, const std::optional<std::string>&) {
            ++calls;
            throw std::runtime_error("callback fault");
        },
        2, 5);
    Reports reset;
    HttpModule::PostJson(Url("/reset/secret?token=QSECRET"), secretBody, reset.Callback(), 1, 5);
    RunSettled([&] { return calls > 0 && !reset.list.empty(); });
    RunSettled([] { return false; }, 12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reset.list.size(), 1u);
    EXPECT_EQ(creator.list.size(), 1u);

    auto entries = log.Take();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const auto& e) { return e.message == "callback fault"; }));
    for (const auto& e : entries) {
        EXPECT_EQ(e.message.find("SECRET"), std::string::npos) << e.message;
    }
}

TEST(HttpModuleBoundary, OnlyAQuotedRunOfWordCharactersLosesItsQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(multipart/form-data; boundary="Ab09_z")", "multipart/form-data; boundary=Ab09_z"},
        {R"(multipart/form-data; boundary="ab-c")", R"(multipart/form-data; boundary="ab-c")"},
        {"multipart/form-data; boundary=abc", "multipart/form-data; boundary=abc"},
        {R"(multipart/form-data; boundary="")", R"(multipart/form-data; boundary="")"},
        {R"(x; boundary="a b"; boundary="ok")", R"(x; boundary="a b"; boundary=ok)"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(HttpModule::UnquoteBoundary(in), out) << in;
    }
}

TEST_F(HttpModuleTest, ModuleLivesOnOnePersistentObject) {
    HttpModule& first = HttpModule::Ins();
    EXPECT_EQ(&first, &HttpModule::Ins());
    EXPECT_EQ(first.GetGameObject().Name(), "PylonSdkHttpModel");
    auto texture = HttpModule::CreateRequestTexture(Url("/redirect/1"));
    EXPECT_EQ(texture->RedirectLimit(), 1);
    EXPECT_EQ(HttpModule::CreateRequestTexture(""), nullptr);
}
