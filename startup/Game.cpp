#include "startup/Game.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Handheld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "foundation/AtomicFile.h"
#include "foundation/EngineUtils.h"
#include "foundation/PathGuard.h"
#include "foundation/QTool.h"
#include "foundation/crypto/AES.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/patch/PatchList.h"
#include "foundation/patch/RelativePath.h"
#include "foundation/patch/SevenZip.h"
#include "foundation/settings/GameConst.h"
#include "foundation/tables/QTabFile.h"
#include "foundation/web/HttpUtils.h"
#include "render/BrixShaderModule.h"
#include "scripthost/BrixPlatformSetting.h"
#include "scripthost/GameQualitySettings.h"
#include "scripthost/LuaConst.h"
#include "scripthost/LuaModule.h"
#include "scripthost/Util.h"
#include "sdk/PermissionManager.h"
#include "sdk/PylonSDK.h"
#include "startup/AppEngine.h"
#include "ui/UIConfigSet.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"
#include "ui/WatcherSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

Game::PatchFileInfo::PatchFileInfo(std::string path, std::string md5, float size, std::string url)
    : Path(std::move(path)), Url(std::move(url)), Md5(std::move(md5)), Size(size) {}

Game::Game() : RuntimeManagerPrefab("Assets/BundleResources/Misc/RuntimeManagers.prefab") {
    if (HeadCodeAESKey.empty()) {
        SetHeadCodeKey(DefaultHeadCodeKey);
    }
}

void Game::Awake() {
    Engine::Application::SetBackgroundLoadingPriority(Engine::ThreadPriority::High);
    QkGame::Awake();
    Quern::UI::UIModule::ClosePatchUIHook = [self = Engine::Ref<Game>(this)] {
        if (Game* game = self.Get()) {
            game->ClosePatchUI();
        }
    };
    LuaConst::Init();
    LuaModuleInstance()->PreInit(true);
    BrixShaderModuleInstance()->ShaderVariantsPath = ShaderVariantsPath;
    GlobalEnrtyStart();
}

void Game::GlobalEnrtyStart() {
    PylonSDK::InitSDK();
    GameQualitySettings::Initialize();
    BrixFramework::BrixPlatformSetting::SetBasicVideoSettings();
    _persistentPath = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    std::error_code ec;
    std::filesystem::create_directories(_persistentPath, ec);
    if (ec) {
        Engine::Log::Error("cannot create the document bundle folder " + _persistentPath + ": " +
                           ec.message());
    }
    Quern::AppEngine::CreateNewAe(GetGameObject(), this);
}

Engine::Routine Game::OnGameStart() {
    if (Engine::Transform* splash = GetTransform().Find("SplashChild")) {
        Engine::Object::Destroy(&splash->GetGameObject());
    }
    LuaModuleInstance()->DoFile("Logic/Game");
    LuaEngine::Util::CallMethod("Game", "OnGameStart");
    LuaEngine::Util::CallMethod("Game", "RegisterLowMemoryCallback");
    isGameStarted = true;
    co_await Engine::NextFrame{};
}

void Game::Update() {
    BrixFramework::WatcherSystem::OnUpdate();
}

void Game::OnApplicationPause(bool paused) {
    if (isGameStarted && Quernkit::LuaModule::Instance) {
        try {
            LuaEngine::Util::CallMethod("Game", paused ? "OnGamePause" : "OnGameResume");
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
}

void Game::OnDestroy() {
    if (isGameStarted && Quernkit::LuaModule::Instance) {
        try {
            Quernkit::LuaModule::Instance->CallFunction("Game.OnGameStop", {});
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    if (RuntimeManagerLoader) {
        Quern::LoaderFactory::ReleaseLoader(RuntimeManagerLoader, false);
        RuntimeManagerLoader.reset();
    }
    if (Quernkit::LuaModule::Instance) {
        Quernkit::LuaModule::Instance->Close();
    }
}

Engine::GameObject* Game::GetRuntimeManagerGO() {
    if (Engine::GameObject* existing = RuntimeManagerInstance.Get()) {
        return existing;
    }
    const std::string path = EngineUtils::StripAssetPrefixForBundle(RuntimeManagerPrefab);
    if (!RuntimeManagerLoader) {
        RuntimeManagerLoader = Quern::LoaderFactory::LoadObject(path, Quern::LoaderMode::Sync);
    }
    Engine::GameObject* clone = RuntimeManagerLoader->GetClone();
    if (clone != nullptr) {
        clone->GetTransform().SetParent(&GetTransform());
        clone->SetHideFlags(Engine::HideFlags::DontSave | Engine::HideFlags::DontUnloadUnusedAsset);
    }
    RuntimeManagerInstance = clone;
    return clone;
}

namespace {

using BrixFramework::PatchVersion;
namespace fs = std::filesystem;

constexpr int PoolSize = 20;
// Files with a request at once: PoolSize of them transfer, the others wait in the worker's queue, enough of
// them that it never runs dry between two frames.
constexpr std::size_t RequestWindow = 400;
constexpr int MaxTries = 6;
constexpr float StallSeconds = 5.0f;

std::string ToLower(std::string_view text) {
    return Engine::AsciiCase::Lower(text);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string AsText(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// No reply, or a transfer that broke off (a time-out included).
bool TransportFailed(const Engine::WebRequest& request) {
    return request.ResponseCode() == 0 || (request.Error().has_value() && request.ResponseCode() < 400);
}

bool Succeeded(const Engine::WebRequest& request) {
    return request.ResponseCode() == 200 && !TransportFailed(request);
}

// The text a head-code or package-source value stands for: a string unchanged, a number in decimal.
std::string ValueText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        throw std::runtime_error("value is null");
    }
    return value.dump();
}

// A size field: a decimal number, white space around it allowed.
std::optional<float> ParseSize(const std::string& field) {
    const auto first = field.find_first_not_of(" \t\r\n");
    const auto last = field.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string number = field.substr(first, last - first + 1);
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Characters that may stand in a URI stay; every other byte is percent-encoded.
std::string EscapeUriString(std::string_view text) {
    static constexpr std::string_view kept = "-_.~!*'();:@&=+$,/?#[]";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) != 0 || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Shortest decimal form of `value` rounded to `decimals` places, half to even.
std::string RoundedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(value * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

// At least one and at most three decimals.
} // namespace

// ---- Before-init sequence ----

int Game::OpenStartupWindow(std::string_view path) {
    try {
        return Quern::UI::UIModule::CreateUIWindow(path, {}, true, 50);
    } catch (const std::exception& e) {
        Engine::Log::Error("start-up window " + std::string(path) + ": " + e.what());
        return 0;
    }
}

Engine::Routine Game::OnBeforeInit() {
    using LuaEngine::GameConst;
    const bool isBundleMode = GameConst::IsLoadFromBundle();
    if (isBundleMode) {
        LoadPkgPatchVersion();
        if (CheckIfNewInstall()) {
            co_await StartRoutine(OnCopyPb());
            UpdatePkgVerDoc();
            ReloadPackageInfo();
        }
    }
    GameConst::PatchSerMark = Engine::PlayerPrefs::GetString(GameConst::PartchSerMarkKey, "");
    UIModuleInstance()->Init();
    co_await StartRoutine(ShowSplash());
    if (Engine::PlayerPrefs::GetInt("AuthoritySet", 0) != 1 && PylonSDK::IsTallreed()) {
        co_await StartRoutine(ShowConsent());
    }
    if (isBundleMode) {
        ReadPatchTxtTabFile();
    }
    if (patchTxtDict.contains("debugShowLogUI") ||
        (!Engine::Application::IsEditor() && !LuaEngine::Util::IsPublishVersion())) {
        CreateLogUI();
    }
    if (isBundleMode) {
        auto loader = Quern::LoaderFactory::LoadBytes(GameConst::VersionTxt, Quern::LoaderMode::Sync);
        std::vector<std::uint8_t> bytes;
        if (loader && loader->Bytes()) {
            bytes = *loader->Bytes();
        }
        if (loader) {
            loader->ForceDispose();
        }
        if (!bytes.empty()) {
            localPatchVersion = GetVerFromTxt(bytes);
            if (GameConst::ForceIntranet) {
                localPatchVersion.download = GetIntranetPubPatchUrl();
            }
            if (Offline) {
                Engine::Log::Info("offline: the head code and the patch step are skipped");
                GameConst::HeadCodePatchEnable = false;
            } else {
                co_await StartRoutine(OnCheckHeadCode());
            }
            PylonSDK::LogKeyEvent("headcode_finish");
            if (GameConst::IsUpdateMode()) {
                PrePreparePatch();
                CheckWifi();
                co_await Engine::WaitUntil{[this] { return CheckWifiFlag; }};
                co_await StartRoutine(OnProcessPatch());
                co_await Engine::WaitUntil{[this] { return PatchSuccess; }};
            }
        }
    }
    PylonSDK::LogKeyEvent("patch_finish");
    co_await StartRoutine(LuaModuleInstance()->Init());
    PylonSDK::LogKeyEvent("lua_bind_finish");
    StartRoutine(BrixShaderModuleInstance()->Init());
    OpenStartupWindow("System/Login/ClickCanvas");
}

bool Game::CheckIfNewInstall() {
    using LuaEngine::GameConst;
    isNewInstall = false;
    std::string docPath;
    std::string appPath;
    const bool inDoc =
        Quern::QResourceModule::TryGetDocumentResourceUrl(GameConst::PackageVersion, false, docPath);
    const bool inApp =
        Quern::QResourceModule::TryGetInAppStreamingUrl(GameConst::PackageVersion, false, appPath);
    if (Engine::Application::IsEditor()) {
        return false;
    }
    if (inDoc && !inApp) {
        return false;
    }
    if (inDoc && inApp) {
        std::string docText;
        try {
            docText = Quern::AtomicFile::Read(docPath);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        const auto pkgBytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
            Quern::QResourceModule::BundlesPathRelative() + GameConst::PackageVersion);
        if (docText == AsText(pkgBytes)) {
            return false;
        }
    }
    const fs::path bundles = Quern::QResourceModule::GetAppDataPath() + "//bundles";
    std::error_code ec;
    if (!fs::exists(bundles, ec) || GameConst::RemoteBaseMode) {
        fs::create_directories(bundles, ec);
    } else {
        for (const auto& entry : fs::directory_iterator(bundles, ec)) {
            fs::remove_all(entry.path(), ec);
        }
    }
    if (ec) {
        Engine::Log::Error("cannot clear " + bundles.string() + ": " + ec.message());
    }
    LuaEngine::Util::SetAndSaveSerMark("");
    Engine::PlayerPrefs::SetInt(GameConst::UpdateModeStr, 1);
    if (GameConst::RemoteBaseMode) {
        Engine::PlayerPrefs::SetInt(GameConst::BaseDownloadedRvn, -1);
        Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 0);
    } else {
        Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 1);
    }
    // Stored before the document marker says the install is known: a client killed later still patches.
    Engine::PlayerPrefs::Save();
    isNewInstall = true;
    return true;
}

Engine::Routine Game::ShowSplash() {
    const int uid = OpenStartupWindow("System/Login/SplashScreenCanvas");
    float duration = 0;
    if (Quern::UI::UIState* state = Quern::UI::UIModule::Instance->GetUI(uid)) {
        if (state->Controller) {
            if (auto* config = state->Controller->GetGameObject().GetComponent<Quern::UI::UIConfigSet>()) {
                duration = config->duration;
            }
        }
    }
    if (Quern::QResourceModule::IsStreamingAssetsExists("splash_CHT.mp4")) {
        co_await Engine::EndOfFrame{};
        Engine::Handheld::PlayFullScreenMovie("splash_CHT.mp4", Engine::Color::White(),
                                              Engine::FullScreenMovieControlMode::Hidden);
        co_await Engine::EndOfFrame{};
    }
    co_await Engine::WaitForSeconds{duration};
    Quern::UI::UIModule::DestroyUI(uid);
}

Engine::Routine Game::ShowConsent() {
    const int uid = OpenStartupWindow("System/Login/AuthoritySetCanvas_CHT");
    auto accepted = std::make_shared<bool>(false);
    std::function<void()> accept = [accepted, uid] {
        if (*accepted) {
            return;
        }
        *accepted = true;
        Engine::PlayerPrefs::SetInt("AuthoritySet", 1);
        const nlohmann::json permissions = {"android.permission.READ_PHONE_STATE",
                                            "android.permission.RECORD_AUDIO", "android.permission.CAMERA",
                                            "android.permission.ACCESS_FINE_LOCATION",
                                            "android.permission.WRITE_EXTERNAL_STORAGE"};
        RillSDK::PermissionManager::RequestAndroidPermissions(permissions.dump());
        Quern::UI::UIModule::DestroyUI(uid);
    };
    std::function<void()> refuse = [] { Engine::Application::Quit(); };
    std::string text;
    Quern::UI::UIState* state = uid != 0 ? Quern::UI::UIModule::Instance->GetUI(uid) : nullptr;
    if (state != nullptr && state->Controller) {
        Quern::UI::UIController& controller = *state->Controller;
        controller.GetTransform().SetParent(Quern::UI::UIModule::GetRoot(), true);
        if (auto* confirm = controller.GetControl<Engine::Button>("Bg/BtnConfirm")) {
            confirm->onClick.AddListener(accept);
        }
        if (auto* deny = controller.GetControl<Engine::Button>("Bg/BtnDeny")) {
            deny->onClick.AddListener(refuse);
        }
        if (auto* content = controller.FindControl<Engine::Text>("TextContent")) {
            text = content->GetText();
        }
    }
    if (ConfirmBox) {
        ConfirmBox("Permissions", text, accept, refuse);
    }
    co_await Engine::WaitUntil{[accepted] { return *accepted; }};
}

void Game::ReadPatchTxtTabFile() {
    auto loader = Quern::LoaderFactory::LoadBytes("Config/PatchTxt.txt", Quern::LoaderMode::Sync);
    if (loader && loader->Bytes()) {
        auto table = QTabFile::LoadFromString(AsText(*loader->Bytes()));
        for (int row = 1; row <= table->GetHeight(); ++row) {
            patchTxtDict[table->GetString(row, 1)] = table->GetString(row, 2);
        }
    }
    if (loader) {
        loader->ForceDispose();
    }
    patchTipTitle = PatchTxtOrNone("tipTitle").value_or("提示");
}

void Game::CreateLogUI() {
    logUiId = OpenStartupWindow("Debug/DebugLogRoot");
}

void Game::PrePreparePatch() {
    _remoteVersionTxtUrl = GetRemotePatchUrl(LuaEngine::GameConst::PatchSerMark);
    CreatePatchUI(localPatchVersion, localPatchVersion);
}

void Game::SetHeadCodeKey(std::string_view key) {
    if (key.size() != 16 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 128; })) {
        throw std::invalid_argument("the head-code key must be 16 ASCII characters");
    }
    HeadCodeAESKey.assign(key.begin(), key.end());
}

// ---- Version and patch-list files ----

PatchVersion Game::GetVerFromTxt(std::span<const std::uint8_t> bytes) {
    return GetVerFromTxt(AsText(bytes));
}

PatchVersion Game::GetVerFromTxt(std::string_view text) {
    const auto table = QTabFile::LoadFromString(std::string(text));
    PatchVersion v;
    v.lcr = table->GetInteger(1, "rvn");
    v.luaRvn = table->GetInteger(1, "luaRvn");
    v.engineRvn = table->GetInteger(1, "engineRvn");
    v.download = table->GetString(1, "download");
    v.spMark = table->GetString(1, "spMark");
    v.headMark = table->GetString(1, "headMark");
    v.postfix = table->GetString(1, "postfix");
    v.versionPath = table->GetString(1, "version");
    v.minEngineRvn = table->GetInteger(1, "minEngineRvn");
    v.patchCompressed = table->GetInteger(1, "patchCompressed");
    v.baseRvn = table->GetInteger(1, "baseRvn");
    return v;
}

void Game::LoadPkgPatchVersion() {
    if (Engine::Application::IsEditor()) {
        pkgPv = PatchVersion{};
    } else {
        pkgPv = GetVerFromTxt(Quern::QResourceModule::LoadSyncFromStreamingAssets(
            Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::VersionTxt));
    }
    LuaEngine::GameConst::pkgOrigRvn = pkgPv.lcr;
    LuaEngine::GameConst::PatchSPMark = pkgPv.spMark;
    if (LuaEngine::GameConst::PatchPostfix.empty()) {
        LuaEngine::GameConst::PatchPostfix = getPostfix();
    }
}

void Game::UpdatePkgVerDoc() {
    std::string path;
    Quern::QResourceModule::TryGetDocumentResourceUrl(LuaEngine::GameConst::PackageVersion, false, path);
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::PackageVersion);
    Quern::AtomicFile::Write(path, AsText(bytes));
}

Engine::Routine Game::OnCopyPb() {
    Quern::LoaderFactory::TraverseLocalFilesTxt([this](const std::string& entry) { CopyOnePb(entry); });
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::VersionTxt);
    Quern::AtomicFile::Write(_persistentPath + LuaEngine::GameConst::VersionTxt, AsText(bytes));
    co_await Engine::EndOfFrame{};
}

void Game::CopyOnePb(const std::string& fileName) {
    if (!EndsWith(fileName, ".pb")) {
        return;
    }
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + fileName);
    Quern::AtomicFile::Write(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + fileName,
                             AsText(bytes));
}

void Game::ReloadPackageInfo() {
    Quern::LoaderAsset::PreLoadManifest(true);
    Quern::LoaderFactory::LoadLocalFiles(true);
}

bool Game::CheckPatchInfoFiles(const std::vector<std::string>* fields) {
    return fields != nullptr && fields->size() % 3 == 0;
}

std::vector<std::string> Game::SplitPatchInfo(std::string_view text) {
    return Quern::PatchList::SplitFields(text);
}

// ---- Head code ----

std::optional<nlohmann::json> Game::GetHeadCodeFromTxt(std::span<const std::uint8_t> bytes) {
    const std::string plain = BrixFramework::AES::AESDecryptStringFromBase64(AsText(bytes), HeadCodeAESKey);
    nlohmann::json parsed = nlohmann::json::parse(plain);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

void Game::SetHeadCodeConfig(const std::optional<nlohmann::json>& config) {
    if (!config) {
        throw std::invalid_argument("head code is no JSON object");
    }
    if (auto it = config->find("PatchEnable"); it != config->end()) {
        LuaEngine::GameConst::HeadCodePatchEnable = ValueText(*it) != "0";
    }
    if (auto it = config->find("IsPub"); it != config->end()) {
        LuaEngine::GameConst::IsPublishVersion = ValueText(*it) != "0";
    }
    if (auto it = config->find("luaCode"); it != config->end()) {
        LuaEngine::GameConst::LuaHeadCode = ValueText(*it);
    }
    if (auto it = config->find("SPMark"); it != config->end()) {
        LuaEngine::GameConst::PatchSPMark = ValueText(*it);
    }
}

Engine::Routine Game::OnCheckHeadCode() {
    std::string url =
        localPatchVersion.download + "/head_code_" + ToLower(Quern::QResourceModule::GetBuildPlatformName());
    if (!LuaEngine::GameConst::PatchSPMark.empty()) {
        url += "_" + LuaEngine::GameConst::PatchSPMark;
    }
    if (!localPatchVersion.headMark.empty()) {
        const std::string special = url + "_" + localPatchVersion.headMark;
        std::unique_ptr<Engine::WebRequest> request;
        co_await Fetch(request, special, 5);
        if (!request || !Succeeded(*request)) {
            co_return;
        }
        try {
            const auto body = request->DownloadedData();
            if (!body.empty()) {
                const auto config = GetHeadCodeFromTxt(body);
                if (!config) {
                    throw std::runtime_error("head code is no JSON object");
                }
                const int headVersion = std::stoi(ValueText(config->at("HeadVersion")));
                if (headVersion <= pkgPv.lcr) {
                    SetHeadCodeConfig(config);
                    co_return;
                }
            }
        } catch (const std::exception& e) {
            PylonSDK::SendException("Sp_HeadCode_Error" + special + e.what());
        }
    }
    std::unique_ptr<Engine::WebRequest> request;
    co_await Fetch(request, url, 5);
    if (!request || !Succeeded(*request)) {
        co_return;
    }
    try {
        const auto body = request->DownloadedData();
        if (!body.empty()) {
            SetHeadCodeConfig(GetHeadCodeFromTxt(body));
        }
    } catch (const std::exception& e) {
        Engine::Log::Write(Engine::LogType::Exception, "HeadCode_Error: " + url, e.what());
    }
}

// ---- Remote version, package source and patch-source switches ----

std::string Game::GetRemotePatchUrl(std::string_view serMark) const {
    std::string url = localPatchVersion.download + "/patch_version_" +
                      ToLower(Quern::QResourceModule::GetBuildPlatformName());
    if (!LuaEngine::GameConst::PatchSPMark.empty()) {
        url += "_" + LuaEngine::GameConst::PatchSPMark;
    }
    if (!serMark.empty()) {
        url += "_" + std::string(serMark);
    }
    if (!LuaEngine::GameConst::PatchPostfix.empty()) {
        url += "." + LuaEngine::GameConst::PatchPostfix;
    }
    return url;
}

void Game::GetRemotePatchVersion(std::string url, Engine::LuaFunction callback) {
    StartRoutine(OnGetRemotePatchVersion(std::move(url), std::move(callback)));
}

Engine::Routine Game::OnGetRemotePatchVersion(std::string url, Engine::LuaFunction callback) {
    std::unique_ptr<Engine::WebRequest> request;
    co_await Fetch(request, url, 8);
    if (!request || TransportFailed(*request)) {
        CallLuaCallback(callback, -1);
        co_return;
    }
    int revision = 0;
    try {
        revision = GetVerFromTxt(request->DownloadedData()).lcr;
    } catch (const std::exception&) {
        revision = 0;
    }
    request.reset();
    CallLuaCallback(callback, revision);
}

void Game::CallLuaCallback(Engine::LuaFunction& func, int patchVer) {
    try {
        if (func) {
            func.Call(patchVer, localPatchVersion.lcr, LuaEngine::GameConst::pkgOrigRvn);
        }
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
    func.Release();
}

Engine::Routine Game::UpdatePackageSource() {
    std::unique_ptr<Engine::WebRequest> request;
    co_await Fetch(request,
                   localPatchVersion.download + "/package_source_" +
                       ToLower(Quern::QResourceModule::GetBuildPlatformName()),
                   5);
    if (!request || !Succeeded(*request)) {
        co_return;
    }
    const std::string body = AsText(request->DownloadedData());
    request.reset();
    if (body.empty()) {
        co_return;
    }
    pkgSrcDict.clear();
    try {
        const auto parsed = nlohmann::json::parse(body);
        if (parsed.is_object()) {
            for (const auto& [key, value] : parsed.items()) {
                pkgSrcDict[key] = ValueText(value);
            }
        }
    } catch (const std::exception&) {
        // A broken list gives no store address.
    }
}

std::optional<std::string> Game::GetStoreAddress(const std::string& channel) const {
    if (channel.empty()) {
        return std::nullopt;
    }
    std::string key = channel;
    const std::string& mark = LuaEngine::GameConst::PatchSPMark;
    if (!mark.empty() && pkgSrcDict.contains(channel + "_" + mark)) {
        key = channel + "_" + mark;
    }
    const auto it = pkgSrcDict.find(key);
    if (it == pkgSrcDict.end()) {
        return std::nullopt;
    }
    const auto colon = it->second.find(':');
    const std::string scheme =
        colon == std::string::npos ? std::string() : ToLower(it->second.substr(0, colon));
    if (scheme.empty() || std::ranges::find(Settings.StoreSchemes, scheme) == Settings.StoreSchemes.end()) {
        Engine::Log::Warning("store address refused, scheme not allowed: " +
                             Engine::WebRequest::RedactedUrl(it->second));
        return std::nullopt;
    }
    return it->second;
}

void Game::OpenPackageStore() {
    if (const auto address = GetStoreAddress(PylonSDK::GetChannelID()); address && OpenAddress) {
        OpenAddress(*address);
    }
    StopGame();
}

std::string Game::getPostfix() {
    std::string path;
    if (!Quern::QResourceModule::TryGetDocumentResourceUrl(POSTFIX_FILE, false, path)) {
        return {};
    }
    std::string text;
    try {
        text = Quern::AtomicFile::Read(path);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return {};
    }
    if (text == Settings.IntranetKeyword) {
        LuaEngine::GameConst::ForceIntranet = true;
        return {};
    }
    return text;
}

std::string Game::GetIntranetPubPatchUrl() const {
    const std::string platform = ToLower(LuaEngine::Util::GetCurPlatform());
    const std::string edition = PylonSDK::IsTallreed() ? "brix_tr" : "brix";
    if (platform == "ios") {
        return Settings.IntranetServerB + "/pub/" + edition + "/pl/ios/";
    }
    if (platform == "windows") {
        return Settings.IntranetServerA + "/pub/" + edition + "/pl/windows/";
    }
    if (platform == "wsa") {
        return Settings.IntranetServerA + "/pub/brix/pl/wsa/";
    }
    return Settings.IntranetServerA + "/pub/" + edition + "/pl/android/";
}

void Game::ApplyPostfix(const std::string& postfix) {
    if (postfix == Settings.IntranetKeyword) {
        LuaEngine::GameConst::ForceIntranet = true;
    } else {
        LuaEngine::GameConst::PatchPostfix = postfix;
    }
}

// ---- Start-up screens used by the patch step ----

std::string Game::PatchTxt(std::string_view key) {
    const auto it = patchTxtDict.find(key);
    return it == patchTxtDict.end() ? std::string() : it->second;
}

std::optional<std::string> Game::PatchTxtOrNone(std::string_view key) {
    const auto it = patchTxtDict.find(key);
    return it == patchTxtDict.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void Game::CreateConfirmBox(const std::optional<std::string>& title,
                            const std::optional<std::string>& content, std::function<void()> confirm,
                            std::function<void()> deny) {
    using Quern::UI::UIModule;
    const std::string titleText = title.value_or(patchTipTitle);
    const std::string contentText = content.value_or("");
    const int uid = OpenStartupWindow("System/Common/ConfirmBox");
    // Either button, or the presenter, answers once: the box goes, then the chosen callback runs.
    auto answered = std::make_shared<bool>(false);
    auto press = [answered, uid](const std::function<void()>& callback) {
        return [answered, uid, callback] {
            if (*answered) {
                return;
            }
            *answered = true;
            if (uid != 0) {
                UIModule::DestroyUI(uid);
            }
            if (callback) {
                callback();
            }
        };
    };
    std::function<void()> onConfirm = press(confirm);
    std::function<void()> onDeny = press(deny);
    if (Quern::UI::UIState* state = uid != 0 ? UIModule::Instance->GetUI(uid) : nullptr) {
        if (Quern::UI::UIController* controller = state->Controller.Get()) {
            controller->GetTransform().SetParent(UIModule::GetRoot(), true);
            if (auto* canvas = controller->GetGameObject().GetComponent<Engine::Canvas>()) {
                canvas->SetSortingOrder(101);
            }
        }
        state->DoCallback(
            [titleText, contentText, onConfirm, onDeny](Quern::UI::UIController* c, const auto&) {
                if (auto* text = c->GetControl<Engine::Text>("TextContent")) {
                    text->SetText(contentText);
                }
                if (auto* text = c->GetControl<Engine::Text>("TextTitle")) {
                    text->SetText(titleText);
                }
                if (auto* button = c->GetControl<Engine::Button>("BtnConfirm")) {
                    button->onClick.AddListener(onConfirm);
                }
                if (auto* button = c->GetControl<Engine::Button>("BtnDeny")) {
                    button->onClick.AddListener(onDeny);
                }
            },
            {});
    }
    if (ConfirmBox) {
        ConfirmBox(titleText, contentText, onConfirm, onDeny);
    }
}

void Game::CheckWifi() {
    const NetworkReachability reach =
        Reachability ? Reachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
    if (reach != NetworkReachability::NotReachable) {
        CheckWifiFlag = true;
        return;
    }
    CheckWifiFlag = false;
    CreateConfirmBox(
        PatchTxtOrNone("noNetworkTitle"), PatchTxt("noNetwork"),
        [this] { StartRoutine(CoCheckWifiHelper(3)); }, [this] { StopGame(); });
}

Engine::Routine Game::CoCheckWifiHelper(float dur) {
    co_await Engine::WaitForSeconds{dur};
    CheckWifi();
}

void Game::StopGame() {
    StopAllRoutines();
    if (Quern::AppEngine* engine = Quern::AppEngine::EngineInstance()) {
        engine->StopAllRoutines();
    }
    Engine::Application::Quit();
}

void Game::CreatePatchUI(const PatchVersion& /*curResVer*/, const PatchVersion& remoteResVer) {
    using Quern::UI::UIModule;
    PatchUiId = OpenStartupWindow("System/Login/PatchCanvas");
    Quern::UI::UIState* state = UIModule::Instance->GetUI(PatchUiId);
    if (state == nullptr) {
        return;
    }
    if (Quern::UI::UIController* controller = state->Controller.Get()) {
        controller->GetTransform().SetParent(UIModule::GetRoot(), true);
    }
    const std::string version = "v0.1.0." + std::to_string(remoteResVer.lcr);
    state->DoCallback(
        [this, version](Quern::UI::UIController* c, const auto&) {
            if (auto* text = c->GetControl<Engine::Text>("AppVersion")) {
                text->SetText(version);
            }
            _downloadInfoText = c->GetControl<Engine::Text>("TextTips");
            if (Engine::Text* tips = _downloadInfoText.Get()) {
                tips->SetText(PatchTxt("checkingUpdate"));
            }
            _downloadProgressSlider = c->GetControl<Engine::Slider>("Slider_loading");
            if (Engine::Slider* slider = _downloadProgressSlider.Get()) {
                slider->GetGameObject().SetActive(false);
                slider->SetValue(0);
            }
            _patchUILoaded = true;
        },
        {});
}

void Game::UpdatePatchUI(const PatchVersion& /*curResVer*/, const PatchVersion& remoteResVer) {
    Quern::UI::UIState* state = Quern::UI::UIModule::Instance->GetUI(PatchUiId);
    if (state == nullptr || !state->Controller) {
        return;
    }
    if (auto* text = state->Controller->GetControl<Engine::Text>("AppVersion")) {
        text->SetText("v0.1.0." + std::to_string(remoteResVer.lcr));
    }
}

void Game::ClosePatchUI() {
    Quern::UI::UIModule::DestroyUI(PatchUiId);
}

void Game::SetDownloadInfoText(float doneSize, float totalSize) {
    Download.bytesDone = doneSize;
    Download.bytesTotal = totalSize;
    Download.filesDone = Download.filesTotal - std::min(Download.filesTotal, toDownloadFileDict.size());
    if (Engine::Text* text = _downloadInfoText.Get()) {
        text->SetText(Engine::TextFormat::Format("{0} ({1:0.0##}/{2:0.0##})MB", PatchTxt("downloading"),
                                                 doneSize / 1048576.0f, totalSize / 1048576.0f));
    }
    if (Engine::Slider* slider = _downloadProgressSlider.Get()) {
        slider->SetValue(doneSize / totalSize);
    }
}

void Game::SetPatchCheckProgress(int doneFileCount, int totalFileCount) {
    if (Engine::Slider* slider = _downloadProgressSlider.Get()) {
        slider->SetValue(static_cast<float>(doneFileCount) / static_cast<float>(totalFileCount));
    }
}

void Game::SetAssetLoadingText() {
    if (Engine::Text* text = _downloadInfoText.Get()) {
        text->SetText(PatchTxt("loadingAsset"));
    }
}

void Game::SetDownloadProgress(bool flag) {
    if (Engine::Slider* slider = _downloadProgressSlider.Get()) {
        slider->GetGameObject().SetActive(flag);
    }
}

// ---- Patch download ----

void Game::tLogPatch(std::string_view msg) const {
    if (debugPatch) {
        BrixFramework::BrixOutLog::tLog2(msg);
    }
}

bool Game::CheckScheme(std::string_view url) {
    if (!StartsWith(ToLower(std::string(url.substr(0, 7))), "http://")) {
        return true;
    }
    if (Settings.RequireHttps) {
        Engine::Log::Error("plain-HTTP address refused: " + Engine::WebRequest::RedactedUrl(url));
        return false;
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Engine::Log::Warning("patch server reached over plain HTTP: " + Engine::WebRequest::RedactedUrl(url));
    }
    return true;
}

Engine::Routine Game::Fetch(std::unique_ptr<Engine::WebRequest>& request, std::string url, int timeout) {
    request.reset();
    if (!CheckScheme(url)) {
        co_return;
    }
    try {
        request = RillSDK::HttpUtils::GetWithoutCache(std::move(url));
        if (timeout > 0) {
            request->SetTimeout(timeout);
        }
        request->Send();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("cannot send a patch request: ") + e.what());
        request.reset();
        co_return;
    }
    Engine::WebRequest* sent = request.get();
    co_await Engine::WaitUntil{[sent] { return sent->IsDone(); }};
}

std::string Game::DocumentFile(std::string_view path) const {
    return _persistentPath + "/" + std::string(path);
}

bool Game::IsAcceptedPatchPath(std::string_view path) const {
    if (!Quern::RelativePath::IsSafe(path)) {
        return false;
    }
    const fs::path root = fs::path(_persistentPath).lexically_normal();
    return Quern::PathGuard::Confine(root / fs::path(std::string(path)), {root}).has_value();
}

void Game::OpenToDownloadNoticePatchUI(float sizeOfK) {
    _patchConfirmDownload = false;
    const std::string megabytes = RoundedText(sizeOfK / 1024.0 / 1024.0, 3);
    std::string text;
    switch (Reachability ? Reachability() : NetworkReachability::ReachableViaLocalAreaNetwork) {
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        text = PatchTxt("newVersion") + PatchTxt("noWifi") + "\n" + PatchTxt("resSize") + megabytes + "M";
        break;
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        text = PatchTxt("newVersion") + "\n" + PatchTxt("resSize") + megabytes + "M";
        break;
    case NetworkReachability::NotReachable:
        break;
    }
    CreateConfirmBox(
        PatchTxtOrNone("newVersionTitle"), text, [this] { _patchConfirmDownload = true; },
        [this] { StopGame(); });
}

void Game::OpenRetryTotalPatchUI() {
    CreateConfirmBox(
        PatchTxtOrNone("retryPatchTitle"), PatchTxt("retryPatch"), [this] { StartRoutine(OnProcessPatch()); },
        [this] { StopGame(); });
}

void Game::SendPatchFile(PatchFileInfo& info, bool compressed,
                         const std::shared_ptr<Engine::WebRequestQueue>& queue,
                         const std::shared_ptr<std::mutex>& writeLock, std::shared_ptr<bool> written) const {
    std::string url = EscapeUriString(info.Url);
    if (compressed && EndsWith(info.Path, ".q")) {
        url += ".7z";
    }
    auto request = RillSDK::HttpUtils::GetWithoutCache(url);
    if (Settings.FileTimeout > 0) {
        request->SetTimeout(Settings.FileTimeout);
    }
    request->SetQueue(queue);
    // Runs on a web worker thread: the file goes into place only with the list's digest.
    request->SetFinishedWork([path = info.Path, md5 = ToLower(info.Md5), full = DocumentFile(info.Path),
                              compressed, writeLock,
                              written](long status, bool failed, std::vector<std::uint8_t>& body) {
        if (status != 200 || failed) {
            return;
        }
        std::optional<std::string> bytes;
        if (compressed && EndsWith(path, ".q")) {
            bytes = Quern::SevenZip::Read(AsText(body), path);
            if (!bytes) {
                Engine::Log::Warning("cannot extract " + path);
                return;
            }
        } else {
            bytes = AsText(body);
        }
        std::vector<std::uint8_t>().swap(body);
        if (ToLower(Quern::QTool::MD5_bytes(*bytes)) != md5) {
            Engine::Log::Warning("digest mismatch: " + path);
            return;
        }
        // An abandoned request's late write never overlaps that of the request sent after it.
        std::lock_guard lock(*writeLock);
        try {
            Quern::AtomicFile::Write(full, *bytes);
            *written = true;
        } catch (const std::exception& e) {
            Engine::Log::Error("cannot write " + path + ": " + e.what());
        }
    });
    request->Send();
    info.dlRequest = std::move(request);
}

void Game::RegisterPatchFile(const PatchFileInfo& info) {
    Quern::LoaderAsset::AddDocDirFile(info.Path, DocumentFile(info.Path));
    if (info.Path.find(LuaEngine::GameConst::shaderBundlePath) != std::string::npos) {
        if (auto shaders = BrixShaderModuleInstance()) {
            shaders->SetNeedPatchReload();
        }
    }
}

Engine::Routine Game::OnProcessPatch() {
    using LuaEngine::GameConst;
    // Step 1, the remote version.
    BrixFramework::BrixOutLog::tSet2();
    debugPatch = patchTxtDict.contains("debugPatch");
    tLogPatch("request remote version from: " + _remoteVersionTxtUrl);
    std::unique_ptr<Engine::WebRequest> request;
    co_await Fetch(request, _remoteVersionTxtUrl, Settings.VersionTimeout);
    tLogPatch("received remote version");
    if (!request || !Succeeded(*request)) {
        request.reset();
        OpenRetryTotalPatchUI();
        co_return;
    }
    {
        const auto data = request->DownloadedData();
        serverVersionBytes.assign(data.begin(), data.end());
    }
    try {
        serverPatchVersion = GetVerFromTxt(serverVersionBytes);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("remote version file unreadable: ") + e.what());
        serverPatchVersion = PatchVersion{};
    }
    PylonSDK::LogKeyEvent("patch_version_finish");
    request.reset();
    tLogPatch("parsed remote version");

    if (!Engine::Application::IsEditor() && pkgPv.minEngineRvn < serverPatchVersion.minEngineRvn) {
        co_await UpdatePackageSource();
        CreateConfirmBox(
            PatchTxtOrNone("oldEngineTip"), PatchTxt("oldEngine"), [this] { OpenPackageStore(); },
            [this] { StopGame(); });
        co_await Engine::WaitUntil{[] { return false; }};
    }
    if (serverPatchVersion.lcr < GameConst::pkgOrigRvn) {
        CreateConfirmBox(
            PatchTxtOrNone("alphaVersionTip"), PatchTxt("alphaVersion"), [this] { StopGame(); },
            [this] { StopGame(); });
        while (true) {
            co_await Engine::NextFrame{};
        }
    }
    const bool baseNeeded =
        GameConst::RemoteBaseMode &&
        Engine::PlayerPrefs::GetInt(GameConst::BaseDownloadedRvn, -1) != serverPatchVersion.baseRvn;
    if (localPatchVersion.lcr == serverPatchVersion.lcr && !baseNeeded && !debugPatch) {
        PatchSuccess = true;
        hasPatchedFiles = false;
        co_return;
    }
    tLogPatch("checked remote version");
    UpdatePatchUI(localPatchVersion, serverPatchVersion);
    _downloadUrl = GameConst::ForceIntranet ? GetIntranetPubPatchUrl() : serverPatchVersion.download;
    std::string versionFolder = serverPatchVersion.versionPath;
    if (debugPatch && patchTxtDict.contains("debugVersionPath")) {
        versionFolder = PatchTxt("debugVersionPath");
    }
    const std::string& bundles = Quern::QResourceModule::BundlesPathRelative();
    _remotePath = _downloadUrl + "/" + versionFolder + "/" + bundles;
    const std::string baseFolder = _downloadUrl + "/" + GameConst::RemoteBasePrefix +
                                   std::to_string(serverPatchVersion.baseRvn) + "/" + bundles;
    tLogPatch("request remote patch_info from " + _remotePath);
    co_await Fetch(request, _remotePath + "/" + GameConst::FilesTxt, Settings.ListTimeout);

    // Step 2, the lists. Every path, count and size is checked before anything is written.
    tLogPatch("received remote patch_info");
    const auto listUsable = [this](const std::vector<std::string>& fields) {
        if (fields.empty() || !CheckPatchInfoFiles(&fields)) {
            Engine::Log::Error("patch list is empty or has a broken field count");
            return false;
        }
        for (std::size_t i = 0; i < fields.size(); i += 3) {
            if (!IsAcceptedPatchPath(fields[i])) {
                Engine::Log::Error("patch list names a path outside the bundle folder: " + fields[i]);
                return false;
            }
            if (!ParseSize(fields[i + 2])) {
                Engine::Log::Error("patch list has a size that is no number: " + fields[i]);
                return false;
            }
        }
        return true;
    };
    std::vector<std::string> patchFields;
    if (request && Succeeded(*request)) {
        remotePatchInfoBytes = AsText(request->DownloadedData());
        patchFields = SplitPatchInfo(remotePatchInfoBytes);
    }
    request.reset();
    if (!listUsable(patchFields)) {
        OpenRetryTotalPatchUI();
        co_return;
    }
    std::vector<std::string> baseFields;
    if (baseNeeded) {
        co_await Fetch(request, baseFolder + "/" + GameConst::FilesTxt, Settings.ListTimeout);
        if (request && Succeeded(*request)) {
            baseFields = SplitPatchInfo(AsText(request->DownloadedData()));
        }
        request.reset();
        if (!listUsable(baseFields)) {
            OpenRetryTotalPatchUI();
            co_return;
        }
    }
    std::map<std::string, RemoteFileSrc> fileSources;
    for (std::size_t i = 0; i < baseFields.size(); i += 3) {
        fileSources[baseFields[i]] = RemoteFileSrc::Base;
    }
    for (std::size_t i = 0; i < patchFields.size(); i += 3) {
        fileSources[patchFields[i]] = RemoteFileSrc::Patch;
    }
    const int storedIntegrity = Engine::PlayerPrefs::GetInt(GameConst::PatchIntegraty, 0);
    tLogPatch("patchIntegraty " + std::to_string(storedIntegrity));
    tLogPatch("parsed remote patch_info");
    co_await Engine::WaitUntil{[this] { return _patchUILoaded; }};
    tLogPatch("loaded patch ui");
    tLogPatch("base patch version: " + std::to_string(GameConst::pkgOrigRvn));

    // Step 3, the digests already present.
    std::map<std::string, std::string> packageDigests;
    {
        std::vector<std::string> fields;
        try {
            fields = SplitPatchInfo(
                AsText(Quern::QResourceModule::LoadSyncFromStreamingAssets(bundles + GameConst::FilesTxt)));
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("package patch list unreadable: ") + e.what());
        }
        for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
            packageDigests[fields[i]] = fields[i + 1];
        }
    }
    std::map<std::string, std::string> documentDigests;
    std::vector<std::string> filesToDelete;
    const auto cleanUp = [&](const std::string& path) {
        if (EndsWith(path, ".q") || (EndsWith(path, ".txt") && path.find('/') == std::string::npos)) {
            filesToDelete.push_back(path);
        } else if (EndsWith(path, ".pb")) {
            CopyOnePb(path);
        }
    };
    if (storedIntegrity != 0 && !baseNeeded) {
        const std::string localList = _persistentPath + GameConst::FilesTxt;
        if (fs::exists(localList)) {
            tLogPatch("patch compare by using local patch_info");
            std::string text;
            try {
                text = Quern::AtomicFile::Read(localList);
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
            tLogPatch("loaded local patch_info");
            const auto fields = SplitPatchInfo(text);
            for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
                if (fileSources.contains(fields[i])) {
                    documentDigests[fields[i]] = fields[i + 1];
                } else if (IsAcceptedPatchPath(fields[i]) && fs::exists(DocumentFile(fields[i]))) {
                    cleanUp(fields[i]);
                }
            }
            tLogPatch("parsed local patch_info");
        } else {
            tLogPatch("fresh apk, patch compare using app patch_info only");
        }
    } else {
        SetDownloadProgress(true);
        SetPatchCheckProgress(0, 1);
        co_await Engine::NextFrame{};
        tLogPatch("patch compare by scanning local doc files");
        const fs::path root = fs::path(_persistentPath);
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                files.push_back(it->path());
            }
        }
        bool sampled = false;
        float lastUpdate = Engine::Time::RealtimeSinceStartup();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string path = files[i].lexically_relative(root).generic_string();
            if (debugPatch && !sampled && path.find_first_of("/\\") != std::string::npos) {
                sampled = true;
                tLogPatch("list file sample, fullPath: " + files[i].string());
                tLogPatch("list file sample, filePath: " + path);
            }
            if (fileSources.contains(path)) {
                try {
                    documentDigests[path] = Quern::QTool::MD5_File(files[i].string());
                } catch (const std::exception& e) {
                    Engine::Log::Exception(e);
                }
            } else {
                cleanUp(path);
            }
            if (Engine::Time::RealtimeSinceStartup() - lastUpdate > 1.0f) {
                lastUpdate = Engine::Time::RealtimeSinceStartup();
                SetPatchCheckProgress(static_cast<int>(i + 1), static_cast<int>(files.size()));
                co_await Engine::NextFrame{};
            }
        }
        SetPatchCheckProgress(1, 1);
    }

    // Step 4, the difference. A path in both lists comes from the revision's folder and counts once.
    toDownloadSize = 0;
    toDownloadFileDict.clear();
    std::vector<std::string> order;
    const auto examine = [&](const std::vector<std::string>& fields, RemoteFileSrc list) {
        for (std::size_t i = 0; i < fields.size(); i += 3) {
            const std::string& p = fields[i];
            const std::string& r = fields[i + 1];
            const float s = *ParseSize(fields[i + 2]);
            if (fileSources[p] != list) {
                continue;
            }
            const auto a = packageDigests.find(p);
            const auto d = documentDigests.find(p);
            const bool hasD = d != documentDigests.end();
            if (a != packageDigests.end() && r == a->second) {
                if (fs::exists(DocumentFile(p))) {
                    if (EndsWith(p, ".pb")) {
                        if (!hasD || r != d->second) {
                            CopyOnePb(p);
                        }
                    } else {
                        tLogPatch("revert to apk file: " + p);
                        filesToDelete.push_back(p);
                    }
                }
            } else if (!hasD || r != d->second) {
                tLogPatch(p + ": " + (hasD ? d->second : (a != packageDigests.end() ? a->second : "")) +
                          " --> " + r);
                const std::string& folder = list == RemoteFileSrc::Base ? baseFolder : _remotePath;
                if (auto old = toDownloadFileDict.find(p); old != toDownloadFileDict.end()) {
                    toDownloadSize -= old->second.Size;
                    toDownloadFileDict.erase(old);
                } else {
                    order.push_back(p);
                }
                toDownloadFileDict.emplace(p, PatchFileInfo(p, r, s, folder + p));
                toDownloadSize += s;
            }
        }
    };
    examine(patchFields, RemoteFileSrc::Patch);
    examine(baseFields, RemoteFileSrc::Base);
    tLogPatch("generated patch diff files");

    // Step 5, the notice.
    OpenToDownloadNoticePatchUI(std::max(1024.0f, toDownloadSize));
    co_await Engine::WaitUntil{[this] { return _patchConfirmDownload; }};

    // Step 6, the downloads.
    tLogPatch("confirmed to download patch");
    for (const auto& path : order) {
        tLogPatch("download remote file " + path);
    }
    const bool compressed = serverPatchVersion.patchCompressed != 0;
    SetDownloadProgress(true);
    Download = {true, toDownloadFileDict.size(), 0, 0, toDownloadSize};
    Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 0);
    float doneSize = 0;
    std::size_t queueIndex = 0;
    std::map<std::string, PatchFileInfo*> pool;
    std::map<std::string, bool> passResults;
    // The worker keeps PoolSize transfers running and starts the next one as soon as one ends; files are
    // verified and written off the main thread, which only sends, collects the outcomes and retries.
    const auto slots = std::make_shared<Engine::WebRequestQueue>(PoolSize);
    // Per path: whether its current request put the file in place, and the lock of its writes.
    std::map<std::string, std::shared_ptr<bool>> written;
    std::map<std::string, std::shared_ptr<std::mutex>> writeLocks;
    while (!toDownloadFileDict.empty()) {
        passResults.clear();
        SetDownloadInfoText(doneSize, toDownloadSize);
        CheckWifi();
        if (!CheckWifiFlag) {
            co_await Engine::WaitUntil{[this] { return CheckWifiFlag; }};
        }
        while (pool.size() < RequestWindow && queueIndex < order.size()) {
            const std::string& path = order[queueIndex++];
            pool[path] = &toDownloadFileDict.at(path);
            writeLocks[path] = std::make_shared<std::mutex>();
        }
        if (pool.empty()) {
            break;
        }
        const float now = Engine::Time::UnscaledTime();
        std::vector<std::pair<const std::string*, PatchFileInfo*>> due;
        for (auto& [path, info] : pool) {
            if (!info->dlRequest || (info->doneTime > 0 && info->doneTime <= now - StallSeconds)) {
                if (info->tryCount >= MaxTries) {
                    passResults[path] = false;
                    continue;
                }
                const std::string full = DocumentFile(path);
                std::string present;
                try {
                    present = fs::exists(full) ? Quern::QTool::MD5_File(full) : std::string();
                } catch (const std::exception&) {
                    present.clear();
                }
                if (!present.empty() && ToLower(present) == ToLower(info->Md5)) {
                    passResults[path] = true;
                    doneSize += info->Size;
                    continue;
                }
                due.emplace_back(&path, info);
                continue;
            }
            if (info->dlRequest->DownloadProgress() >= 1.0f && info->doneTime <= 0) {
                info->doneTime = now;
            }
            if (info->dlRequest->IsDone()) {
                if (Succeeded(*info->dlRequest) && *written[path]) {
                    RegisterPatchFile(*info);
                    passResults[path] = true;
                    doneSize += info->Size;
                }
                tLogPatch("download end: " + path);
                info->dlRequest.reset();
            }
        }
        // Sent once the pass has made every check, so that the checks do not compete with the writes of the
        // files just sent.
        for (auto [path, info] : due) {
            info->dlRequest.reset();
            written[*path] = std::make_shared<bool>(false);
            SendPatchFile(*info, compressed, slots, writeLocks[*path], written[*path]);
            info->doneTime = -1;
            ++info->tryCount;
            if (info->tryCount > 1) {
                tLogPatch("download retry: " + *path);
            }
        }
        for (const auto& [path, ok] : passResults) {
            if (ok) {
                toDownloadFileDict.erase(path);
            } else {
                // A stalled last request would keep its transfer place.
                pool.at(path)->dlRequest.reset();
            }
            pool.erase(path);
            written.erase(path);
            writeLocks.erase(path);
        }
        // Freed places of the window are filled in this frame rather than the next.
        if (!passResults.empty()) {
            continue;
        }
        co_await Engine::NextFrame{};
    }

    // Step 7, the result.
    tLogPatch("all downloads finished: " + RoundedText(doneSize, 0) + "/" + RoundedText(toDownloadSize, 0));
    SetDownloadInfoText(doneSize, toDownloadSize);
    Engine::Log::Info("patch downloads finished: " + std::to_string(Download.filesDone) + "/" +
                      std::to_string(Download.filesTotal) + " files");
    co_await Engine::WaitForSeconds{0.3f};
    tLogPatch("done wait for progress bar 100%");
    SetDownloadProgress(false);
    Download.active = false;
    if (!toDownloadFileDict.empty()) {
        for (auto& [path, info] : toDownloadFileDict) {
            info.dlRequest.reset();
        }
        OpenRetryTotalPatchUI();
        co_return;
    }
    SetAssetLoadingText();
    tLogPatch("download successful");
    tLogPatch("write new patch_info");
    try {
        Quern::AtomicFile::Write(_persistentPath + GameConst::FilesTxt, remotePatchInfoBytes);
        tLogPatch("write new patch_version");
        Quern::AtomicFile::Write(_persistentPath + GameConst::VersionTxt, AsText(serverVersionBytes));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("cannot store the version files: ") + e.what());
        OpenRetryTotalPatchUI();
        co_return;
    }
    localPatchVersion = GetVerFromTxt(serverVersionBytes);
    Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 1);
    if (baseNeeded) {
        Engine::PlayerPrefs::SetInt(GameConst::BaseDownloadedRvn, serverPatchVersion.baseRvn);
    }
    tLogPatch("patch successful");
    PatchSuccess = true;
    hasPatchedFiles = true;
    for (const auto& path : filesToDelete) {
        tLogPatch("delete local doc file " + path);
    }
    if (!GameConst::RemoteBaseMode || baseNeeded) {
        for (const auto& path : filesToDelete) {
            std::error_code ec;
            fs::remove(DocumentFile(path), ec);
        }
    }
    ReloadPackageInfo();
}
