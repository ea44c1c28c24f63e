#include "foundation/web/HttpUtils.h"

#include "engine/platform/Application.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/web/JsonHelper.h"
#include "support/WebReports.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using nlohmann::ordered_json;
using RillSDK::HttpUtils;
using RillSDK::ResponseCode;
using RillSDK::RillErrorCode;

namespace {

void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Pattern(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += static_cast<char>(i % 256);
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

class HttpUtilsTest : public WebFixture {
protected:
    std::filesystem::path Data() const { return Engine::Application::PersistentDataPath(); }
    std::filesystem::path Cache() const { return Engine::Application::TemporaryCachePath(); }
};

TEST(HttpUtilsText, QueryText) {
    const std::pair<ordered_json, const char*> cases[] = {
        {{{"mobile", "138"}, {"smscode", "1234"}}, "?mobile=138&smscode=1234"},
        {{{"mobile", "138"}, {"smscode", "1234"}, {"n", 3}}, "?mobile=138&smscode=1234"},
        {{{"n", 3}, {"mobile", "138"}}, "?mobile=138"},
        {{{"n", 3}, {"b", true}}, "?"},
        {{{"k y", "a b&c=é"}}, "?k+y=a+b%26c%3D%C3%A9"},
        {ordered_json::object(), ""},
        {ordered_json(), ""},
    };
    for (const auto& [map, out] : cases) {
        EXPECT_EQ(HttpUtils::ToQueryString(map), out) << map.dump();
    }
}

TEST(HttpUtilsText, ErrorMapping) {
    struct Case {
        ResponseCode code;
        std::optional<std::string> text;
        RillErrorCode expected;
        const char* errorCode;
        const char* errorMsg;
    };
    const Case cases[] = {
        {ResponseCode::SUCC, "", RillErrorCode::ERROR_UNKNOWN, "", ""},
        {ResponseCode::SUCC, std::nullopt, RillErrorCode::ERROR_UNKNOWN, "", ""},
        {ResponseCode::SUCC, "{}", RillErrorCode::COMMON_SUCC, "", ""},
        {ResponseCode::SUCC, "not json", RillErrorCode::COMMON_SUCC, "", ""},
        {ResponseCode::SUCC, R"({"error":{}})", RillErrorCode::ERROR_COMMON_FAIL, "unkown error code",
         "unkown error msg"},
        {ResponseCode::SUCC, R"({"error":{"code":1001,"message":"x"}})", RillErrorCode::ERROR_COMMON_FAIL,
         "1001", "x"},
        {ResponseCode::SUCC, R"({"error":5})", RillErrorCode::ERROR_COMMON_FAIL, "unkown error code",
         "unkown error msg"},
        {ResponseCode::SUCC, R"({"error":{"code":"","message":2.5}})", RillErrorCode::ERROR_COMMON_FAIL,
         "unkown error code", "2"},
        {ResponseCode::TIME_OUT, "{}", RillErrorCode::ERROR_COMMON_CONNECTION_TIME_OUT, "", ""},
        {ResponseCode::FAIL, R"({"error":{}})", RillErrorCode::ERROR_COMMON_CONNECTION_FAILED, "", ""},
        {ResponseCode::ABORT, "", RillErrorCode::ERROR_COMMON_CONNECTION_FAILED, "", ""},
        {ResponseCode::UNKNOWN, "", RillErrorCode::ERROR_COMMON_CONNECTION_FAILED, "", ""},
    };
    for (const Case& c : cases) {
        auto [code, error] = HttpUtils::GetRillErrorCode(c.code, c.text);
        std::string label = std::to_string(static_cast<int>(c.code)) + " " + c.text.value_or("<none>");
        EXPECT_EQ(code, c.expected) << label;
        EXPECT_EQ(error.code, c.errorCode) << label;
        EXPECT_EQ(error.msg, c.errorMsg) << label;
    }
}

TEST(HttpUtilsText, ServerErrorParserAndJsonText) {
    auto empty = RillSDK::JsonHelper::parseServerError("");
    EXPECT_TRUE(empty.isError);
    EXPECT_EQ(empty.code, "2001");
    EXPECT_EQ(empty.message, "return Empty or Null");
    auto plain = RillSDK::JsonHelper::parseServerError("[1]");
    EXPECT_FALSE(plain.isError);
    EXPECT_EQ(plain.code + plain.message, "");

    auto doc = ordered_json::parse(
        R"({"s":"t","i":-7,"f":2.5,"g":3.5,"t":true,"z":null,"a":[1],"o":{},"big":3000000000,"neg":-2147483648})");
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"s", "t"},
        {"i", "-7"},
        {"f", "2"},
        {"g", "4"},
        {"t", "1"},
        {"z", "0"},
        {"a", std::nullopt},
        {"o", std::nullopt},
        {"big", std::nullopt},
        {"neg", "-2147483648"},
        {"missing", std::nullopt},
    };
    for (const auto& [key, out] : cases) {
        EXPECT_EQ(RillSDK::JsonHelper::TryGetString(&doc, key), out) << key;
    }
    EXPECT_EQ(RillSDK::JsonHelper::TryGetString(nullptr, "s"), std::nullopt);
}

TEST_F(HttpUtilsTest, CachePath) {
    std::string cache = Engine::Application::TemporaryCachePath();
    EXPECT_EQ(HttpUtils::GetImageFilePath("", ""), cache);
    EXPECT_EQ(HttpUtils::GetImageFilePath("web", ""), cache + "/web");
    EXPECT_EQ(HttpUtils::GetImageFilePath("web", "a.jpg"), cache + "/web/a.jpg");
    EXPECT_EQ(HttpUtils::GetImageFilePath("", "a.jpg"), cache + "/a.jpg");
}

TEST_F(HttpUtilsTest, GetToFileWritesOnlyInsideTheDataAndCacheFolders) {
    WriteFile(Data() / "keep.bin", "old");
    const std::filesystem::path bundle =
        std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol()) / "x.q";
    WriteFile(bundle, "bundle");
    WriteFile(root / "outside.bin", "outside");
    std::filesystem::create_symlink(root / "outside.bin", Data() / "link.bin");
    struct Case {
        std::string path;
        std::string urlPath;
        ResponseCode code;
        std::string content; // what the file holds afterwards ("" when it must not exist)
    };
    const Case cases[] = {
        {(Data() / "new.bin").string(), "/bytes/300", ResponseCode::SUCC, Pattern(300)},
        {(Cache() / "c.bin").string(), "/bytes/3", ResponseCode::SUCC, Pattern(3)},
        {(Data() / "keep.bin").string(), "/status/404", ResponseCode::FAIL, "old"},
        {(Data() / "keep.bin").string(), "/truncated", ResponseCode::FAIL, "old"},
        {bundle.string(), "/bytes/3", ResponseCode::FAIL, "bundle"},
        {(bundle.parent_path().parent_path() / "y.q").string(), "/bytes/3", ResponseCode::FAIL, ""},
        {(Data() / std::filesystem::relative(root / "outside.bin", Data())).string(), "/bytes/3",
         ResponseCode::FAIL, "outside"},
        {(root / "outside.bin").string(), "/bytes/3", ResponseCode::FAIL, "outside"},
        {(Data() / "link.bin").string(), "/bytes/3", ResponseCode::FAIL, "outside"},
        {"new.bin", "/bytes/3", ResponseCode::FAIL, ""},
        {(Data() / "no-folder" / "a.bin").string(), "/bytes/3", ResponseCode::FAIL, ""},
    };
    for (const Case& c : cases) {
        std::vector<ResponseCode> codes;
        HttpUtils::GetToFile(
            Url(c.urlPath), [&](ResponseCode code) { codes.push_back(code); }, c.path);
        RunSettled([&] { return !codes.empty(); });
        RunSettled([] { return false; }, 8);
        ASSERT_EQ(codes.size(), 1u) << c.path;
        EXPECT_EQ(codes[0], c.code) << c.path;
        if (c.content.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
        } else {
            EXPECT_EQ(ReadFile(c.path), c.content) << c.path;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(Data())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary file is left";
    }
}

TEST_F(HttpUtilsTest, GetWaitsFiveSecondsOnceAndGetToFileTen) {
    Reports text;
    int start = Engine::Time::FrameCount();
    HttpUtils::Get(Url("/stall/u1"), text.Callback());
    std::vector<std::pair<ResponseCode, int>> file;
    HttpUtils::GetToFile(
        Url("/stall/u2"), [&](ResponseCode c) { file.emplace_back(c, Engine::Time::FrameCount()); },
        (Data() / "f.bin").string());
    Frames(60);
    ASSERT_EQ(text.list.size(), 1u);
    EXPECT_EQ(text.list[0].code, ResponseCode::TIME_OUT);
    // Five seconds at four frames a second, one check more, then the one-second wait.
    EXPECT_EQ(text.list[0].frame - start, 25);
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].first, ResponseCode::TIME_OUT);
    EXPECT_EQ(file[0].second - start, 41);
    EXPECT_FALSE(std::filesystem::exists(Data() / "f.bin"));
}

TEST_F(HttpUtilsTest, PostFileSendsFieldsInDocumentOrderThenTheFile) {
    WriteFile(Data() / "up" / "shot.png", std::string("PNG\0\r\n--", 8));
    Reports reports;
    HttpUtils::PostFile(Url("/echo"), (Data() / "up" / "shot.png").string(), "image",
                        R"({"a":"x","n":2,"b":true,"f":false})", reports.Callback(), 1);
    RunSettled([&] { return !reports.list.empty(); });
    ASSERT_EQ(reports.Only().code, ResponseCode::SUCC);
    std::string echoed = *reports.Only().text;

    const std::string marker = "Content-Type: multipart/form-data; boundary=";
    auto at = echoed.find(marker);
    ASSERT_NE(at, std::string::npos) << echoed;
    std::string boundary = echoed.substr(at + marker.size(), echoed.find("\r\n", at) - at - marker.size());
    ASSERT_EQ(boundary.find('"'), std::string::npos) << "the boundary goes out unquoted";
    auto field = [&](const char* name, const char* value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
               "\r\n";
    };
    std::string body = field("a", "x") + field("n", "2") + field("b", "True") + field("f", "False") + "--" +
                       boundary +
                       "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"shot.png\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n" +
                       std::string("PNG\0\r\n--", 8) + "\r\n--" + boundary + "--\r\n";
    EXPECT_TRUE(echoed.starts_with("POST /echo HTTP/1.1\r\n"));
    EXPECT_NE(echoed.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_TRUE(echoed.ends_with("\r\n\r\n" + body)) << echoed;
}

TEST_F(HttpUtilsTest, PostFileRefusalsAndSilentInfo) {
    WriteFile(Data() / "a.txt", "a");
    WriteFile(root / "secret.txt", "s");
    struct Case {
        std::string path;
        std::optional<std::string> info;
        bool reported;
    };
    const Case cases[] = {
        {(Data() / "none.txt").string(), "{}", true},
        {(root / "secret.txt").string(), "{}", true},
        {(Data() / std::filesystem::relative(root / "secret.txt", Data())).string(), "{}", true},
        {(Data() / "a.txt").string(), "[1]", false},
        {(Data() / "a.txt").string(), "not json", false},
        {(Data() / "a.txt").string(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        Reports reports;
        HttpUtils::PostFile(Url("/flaky/pf/1"), c.path, "f", c.info, reports.Callback(), 1);
        EXPECT_EQ(reports.list.size(), c.reported ? 1u : 0u) << c.path;
        if (c.reported) {
            EXPECT_EQ(reports.list[0].code, ResponseCode::FAIL);
            EXPECT_EQ(reports.list[0].text, "file not exist");
        }
        RunSettled([] { return false; }, 4);
        EXPECT_EQ(reports.list.size(), c.reported ? 1u : 0u) << c.path;
    }
    EXPECT_EQ(Hits("pf"), 0);
    // Callbacks are optional here.
    HttpUtils::PostFile(Url("/echo"), (Data() / "none.txt").string(), "f", "{}", nullptr, 1);
    HttpUtils::Post(Url("/echo"), "{}", nullptr);
    RunSettled([] { return false; }, 4);
}

TEST_F(HttpUtilsTest, NoCacheRequest) {
    auto request = std::shared_ptr<Engine::WebRequest>(HttpUtils::GetWithoutCache(Url("/echo")));
    EXPECT_FALSE(request->UseHttpContinue());
    Reports reports;
    RillSDK::HttpModule& m = RillSDK::HttpModule::Ins();
    m.StartRoutine(m.getBytesData(request, reports.Callback(), 5));
    RunSettled([&] { return !reports.list.empty(); });
    EXPECT_EQ(reports.Only().code, ResponseCode::SUCC);
    EXPECT_EQ(reports.Only().text, "");
    EXPECT_EQ(request->Text(), "GET /echo HTTP/1.1\r\nHost: " + server->Host() +
                                   "\r\nAccept: */*\r\nCache-Control: max-age=0, no-cache, no-store\r\n"
                                   "Pragma: no-cache\r\n\r\n");
}
