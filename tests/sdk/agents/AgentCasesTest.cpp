/*
 * Gives Lua scripts a set of plain functions that switch the platform, feed the simulated vendor
 * shells and report what those received as compact text. These functions cannot see the fixture,
 * so the shells, the platform switch and the clock value are variables at namespace level. SetUp
 * connects them and then builds the Lua state. A script usually switches to Android, calls an
 * agent through the binding, and compares the text a probe function returns. TearDown takes the
 * pieces apart again before the channel fixture does its own cleaning up.
 */
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/JavaInstance.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlLauncher.h"
#include "foundation/GameRoot.h"
#include "kits/DeviceServiceShells.h"
#include "sdk/agents/BugReportAgent.h"
#include "sdk/agents/CustomerServiceAgent.h"
#include "sdk/agents/DataAnalysisAgent.h"
#include "sdk/agents/GameVoiceAgent.h"
#include "sdk/agents/LocalNotificationAgent.h"
#include "sdk/agents/PushNotificationAgent.h"
#include "sdk/agents/SocialShareAgent.h"
#include "sdk/agents/WebViewAgent.h"
#include "sdk/channel/ChannelFixture.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

// Runs the cases of tests/sdk/agents/lua/agents_cases.lua with the whole binding registry. Scripts start on
// the desktop profile; `Probe.Android()` switches to the simulated Android profile with the vendor shells
// installed, and `Probe.Calls(shell)` reads what a shell received as "method(arg,arg);...".

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "sdk" / "agents";

// Empty on the desktop profile and filled by the switch to Android.
std::optional<Kits::DeviceServiceShells> shells;
// Set by SetUp because the switch needs the fixture's InstallShell. It captures the fixture, so it
// may be called only while that test runs.
std::function<void()> android;
std::int64_t clockSeconds = 1'700'000'000;

// Writes one Java argument as text that keeps its kind visible: a 64-bit 5 becomes "5L" and a
// float 1.5 becomes "1.5f", so a script notices when an agent passes the wrong number type.
std::string Describe(const Engine::JavaValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            std::ostringstream out;
            // The branches are picked at compile time for each alternative. An object prints as
            // its class name after the last dot, so "a.b.Foo" gives "<Foo>"; a name without a dot
            // stays whole, because npos + 1 wraps to 0. A null handle gives "<null>", unlike the
            // bare "null" of an empty value.
            if constexpr (std::is_same_v<T, std::monostate>)
                out << "null";
            else if constexpr (std::is_same_v<T, bool>)
                out << (v ? "true" : "false");
            else if constexpr (std::is_same_v<T, std::int64_t>)
                out << v << "L";
            else if constexpr (std::is_same_v<T, float>)
                out << v << "f";
            else if constexpr (std::is_same_v<T, std::string>)
                out << v;
            else if constexpr (std::is_same_v<T, Engine::JavaObjectHandle>)
                out << "<" << (v ? v->className.substr(v->className.rfind('.') + 1) : "null") << ">";
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                out << "bytes";
            else
                out << v;
            return out.str();
        },
        value);
}

std::string Calls(const std::string& shell) {
    if (!shells)
        return "";
    // A name that matches none of these reads the notification log, so a misspelt shell name does
    // not fail by itself.
    const Kits::JavaCallLog& log = shell == "push"      ? shells->push.Log()
                                   : shell == "crash"   ? shells->crash.Log()
                                   : shell == "voice"   ? shells->voice.Log()
                                   : shell == "share"   ? shells->share.Log()
                                   : shell == "webview" ? shells->webView.Log()
                                                        : shells->notifications.Log();
    std::string text;
    for (const auto& call : log.Calls()) {
        text += call.method + "(";
        for (std::size_t i = 0; i < call.args.size(); ++i)
            text += (i ? "," : "") + Describe(call.args[i]);
        text += ");";
    }
    return text;
}

void Android() {
    android();
}
void SetClock(double epochSeconds) {
    // Lua hands over a double and its fraction is dropped: 1700000000.9 becomes 1700000000.
    clockSeconds = static_cast<std::int64_t>(epochSeconds);
}
std::int32_t PendingCount() {
    // On the desktop profile there is no shell to ask, and the count is 0.
    return shells ? static_cast<std::int32_t>(shells->notifications.Pending().size()) : 0;
}
std::int32_t ShownCount() {
    return shells ? static_cast<std::int32_t>(shells->notifications.Shown().size()) : 0;
}
// A second run of the game: the key-value store is closed and opens again from its file.
void Restart() {
    Engine::PlayerPrefs::Close();
}
// Callable only after the switch to Android, since it reaches straight into the shells. The same
// goes for the push, crash, voice, share and web-view state functions below.
void PushFailure(const std::string& message) {
    shells->push.SetFailure(message);
}
std::string PushState() {
    const auto& d = shells->push.Device();
    std::string tags;
    // Each tag brings its own trailing space, so tags a and b give "registered 7 bob a b ", and no
    // tags give "registered 7 bob ". Scripts have to compare with that last space included.
    for (const auto& t : d.tags)
        tags += t + " ";
    return (d.registered ? "registered " : "unregistered ") + std::to_string(d.appId) + " " + d.account +
           " " + tags;
}
std::string CrashState() {
    const auto& c = shells->crash.Configuration();
    // Values that were never set print as "null", which keeps the number of fields the same.
    std::string text = c.appId + " " + std::to_string(c.reporterType) + "/" + std::to_string(c.logLevel) +
                       " " + c.channel.value_or("null") + " " + c.version.value_or("null") + " " +
                       c.user.value_or("null") + " " + std::to_string(c.delay);
    // Reports follow the configuration, each led by " | ". The scene data is given only by its
    // size, not its contents.
    for (const auto& r : shells->crash.Reports())
        text += " | " + r.name + ":" + r.message + ":" + r.userId + ":" + std::to_string(r.scene) + ":" +
                std::to_string(r.sceneData.size());
    return text;
}

// "number:appID:channelID" of each current analytics strategy.
std::string AnalyticsState() {
    std::string text;
    // The comma is written only once there is text before it, so one strategy gives "1:app:null"
    // and none gives an empty string.
    for (const auto& s : RillSDK::DataAnalysisAgent::GetCurrentStrategyList(false))
        text += (text.empty() ? "" : ",") + std::to_string(s->strategyNo) + ":" + s->appID.value_or("null") +
                ":" + s->channelID.value_or("null");
    return text;
}

std::string OpenedUrls() {
    std::string text;
    for (const auto& url : Engine::UrlLauncher::Opened())
        text += (text.empty() ? "" : ",") + url;
    return text;
}

// Size of a file, -1 when there is none.
double FileSize(const std::string& path) {
    // With an error code the size query does not throw; whatever error it meets turns into -1.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<double>(size);
}
// A file of the given size (sparse), its folder made; files made later are newer.
void MakeFile(const std::string& path, double bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opening the unnamed stream creates the file or empties an old one, and it closes at the end
    // of the statement. resize_file needs an existing file, so this has to come first.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
}
std::string PersistentDataPath() {
    return Engine::Application::PersistentDataPath();
}
void VoiceFileId(const std::string& id) {
    shells->voice.SetNextFileId(id);
}
std::string VoiceState() {
    const auto& d = shells->voice.State();
    return d.appId + " " + d.openId + " mode " + std::to_string(d.mode) + " max " +
           std::to_string(d.maxMessageMs) + " key requests " + std::to_string(d.keyRequests);
}
// "id:platform:editor|direct:title|text|comment|url|image|type|params" of each share, ';'-separated.
std::string Shares() {
    std::string text;
    // Empty fields keep their bars, so positions stay fixed: a share with only a title, text and
    // URL reads "7:1:direct:T|x||u||2|;".
    for (const auto& s : shells->share.Shares()) {
        const auto& c = s.content;
        text += std::to_string(s.requestId) + ":" + std::to_string(s.platform) + ":" +
                (s.editor ? "editor:" : "direct:") + c.title + "|" + c.text + "|" + c.comment + "|" + c.url +
                "|" + c.imagePath + "|" + std::to_string(c.shareType) + "|" + c.params + ";";
    }
    return text;
}
std::string ShareComponents() {
    std::string text;
    // Components follow one another without a separator; one alone reads
    // "object:inits:appKey:appSecret:config".
    for (const auto& [object, c] : shells->share.Components())
        text +=
            object + ":" + std::to_string(c->inits) + ":" + c->appKey + ":" + c->appSecret + ":" + c->config;
    return text;
}
// The request ID is the first number of an entry in Shares(), so a script can read it there and
// then finish that share.
void ShareFinish(std::int32_t requestId, std::int32_t outcome, const std::string& result) {
    shells->share.Finish(requestId, outcome, result);
}
// The game-root object the SDK components live on.
void MakeGameRoot() {
    Quern::GameRoot::Set(&Engine::GameObject::Create("Game").GetTransform());
}
std::string WebView() {
    const auto* view = shells->webView.ViewOn("_WebViewHost");
    if (view == nullptr)
        return "none";
    // " toolbar" is added only when the toolbar, its top position and the spinner are all on; if
    // one is off, the text ends after the load count.
    return view->url + (view->shown ? " shown" : " hidden") + " loads " + std::to_string(view->loads) +
           (view->toolbar && view->toolbarTop && view->spinner ? " toolbar" : "");
}
std::string WebViewScreen() {
    const auto& r = shells->webView.ScreenRect();
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}
void WebViewToolbarClose() {
    shells->webView.CloseFromToolbar("_WebViewHost");
}
// Loads another scene alone; gives whether the web-view host survived it.
bool WebViewHostSurvivesSceneLoad() {
    Engine::SceneManager::CreateScene("Elsewhere", Engine::LoadSceneMode::Single);
    return Engine::GameObject::Find("_WebViewHost") != nullptr;
}

class AgentCases : public ChannelFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        // The source reads the variable on each query, so a SetClock call from a script takes
        // effect at once without installing a new source.
        Engine::SystemClock::SetSource(
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(clockSeconds)); });
        // The order matters: the key-value store closes before the platform changes, so it does
        // not stay open across the switch. The data path is asked for after InstallShell, so the
        // folder made is the one the new platform names. emplace replaces earlier shells, so
        // switching twice starts again with fresh ones.
        android = [this] {
            Engine::PlayerPrefs::Close();
            InstallShell();
            std::filesystem::create_directories(Engine::Application::PersistentDataPath());
            shells.emplace().Install();
        };
        lua.emplace(BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
            using Engine::LuaFunctionOf;
            // These strings are the names scripts call on the probe, so renaming one means
            // changing the Lua cases too.
            r.Function("Android", &LuaFunctionOf<&Android>);
            r.Function("Calls", &LuaFunctionOf<&Calls>);
            r.Function("SetClock", &LuaFunctionOf<&SetClock>);
            r.Function("PendingCount", &LuaFunctionOf<&PendingCount>);
            r.Function("ShownCount", &LuaFunctionOf<&ShownCount>);
            r.Function("Restart", &LuaFunctionOf<&Restart>);
            r.Function("PushFailure", &LuaFunctionOf<&PushFailure>);
            r.Function("PushState", &LuaFunctionOf<&PushState>);
            r.Function("CrashState", &LuaFunctionOf<&CrashState>);
            r.Function("AnalyticsState", &LuaFunctionOf<&AnalyticsState>);
            r.Function("OpenedUrls", &LuaFunctionOf<&OpenedUrls>);
            r.Function("FileSize", &LuaFunctionOf<&FileSize>);
            r.Function("MakeFile", &LuaFunctionOf<&MakeFile>);
            r.Function("PersistentDataPath", &LuaFunctionOf<&PersistentDataPath>);
            r.Function("VoiceFileId", &LuaFunctionOf<&VoiceFileId>);
            r.Function("VoiceState", &LuaFunctionOf<&VoiceState>);
            r.Function("Shares", &LuaFunctionOf<&Shares>);
            r.Function("ShareComponents", &LuaFunctionOf<&ShareComponents>);
            r.Function("ShareFinish", &LuaFunctionOf<&ShareFinish>);
            r.Function("MakeGameRoot", &LuaFunctionOf<&MakeGameRoot>);
            r.Function("WebView", &LuaFunctionOf<&WebView>);
            r.Function("WebViewScreen", &LuaFunctionOf<&WebViewScreen>);
            r.Function("WebViewToolbarClose", &LuaFunctionOf<&WebViewToolbarClose>);
            r.Function("WebViewHostSurvivesSceneLoad", &LuaFunctionOf<&WebViewHostSurvivesSceneLoad>);
        }));
    }
    void TearDown() override {
        // Lua goes first, while the shells its functions read still exist. The game root is then
        // cleared so that it does not keep pointing at a transform of this test, and the store is
        // closed before the base fixture tears down.
        lua.reset();
        Quern::GameRoot::Set(nullptr);
        shells.reset();
        Engine::PlayerPrefs::Close();
        ChannelFixture::TearDown();
    }

    std::optional<BoundLuaState> lua;
};

TEST_P(AgentCases, Runs) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Sdk, AgentCases,
                         ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "agents_cases.lua")),
                         LuaCases::TestName);

} // namespace
