/*
 * Drives the client from launch to the running scripts. Awake prepares the Lua module and the
 * channel SDK and hands this object to AppEngine, which runs OnBeforeInit (install check, splash,
 * consent, head code, patch, script start) and then OnGameStart. The steps talk through flags: a
 * dialog callback or the patch download sets one, and a WaitUntil in the sequence watches it. A
 * sequence that ends early leaves beforeInitDone false, which OnGameStart turns into an exit with
 * code 1.
 */
#include "startup/Game.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Handheld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/widgets/Button.h"
#include "foundation/AtomicFile.h"
#include "foundation/EngineUtils.h"
#include "foundation/LuaConst.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/patch/PatchList.h"
#include "foundation/patch/VersionFile.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameQualitySettings.h"
#include "foundation/tables/QTabFile.h"
#include "render/BrixShaderModule.h"
#include "scripthost/BrixPlatformSetting.h"
#include "scripthost/LuaModule.h"
#include "scripthost/Util.h"
#include "sdk/agents/PermissionManager.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/AppEngine.h"
#include "startup/ByteText.h"
#include "startup/HeadCode.h"
#include "startup/PatchDownload.h"
#include "startup/PatchPathCheck.h"
#include "startup/PatchRequest.h"
#include "startup/PatchScreen.h"
#include "ui/UIConfigSet.h"
#include "ui/UIController.h"
#include "ui/UIModule.h"
#include "ui/UIState.h"
#include "ui/WatcherSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

Game::PatchFileInfo::PatchFileInfo(std::string path, std::string md5, float size, std::string url)
    : Path(std::move(path)), Url(std::move(url)), Md5(std::move(md5)), Size(size) {}

Game::Game() : RuntimeManagerPrefab("Assets/BundleResources/Misc/RuntimeManagers.prefab") {
    // A key set before this object is built is kept; the default fills in only when there is none.
    if (HeadCode::AESKey.empty()) {
        HeadCode::SetKey(HeadCode::DefaultKey);
    }
}

void Game::Awake() {
    // A damaged package breaks the start-up off with an error; its text becomes the reason the client
    // gives when it exits.
    startLogSink = Engine::Log::Subscribe(
        [this](std::string_view message, std::string_view, Engine::LogType type) {
            if (type == Engine::LogType::Error || type == Engine::LogType::Exception ||
                type == Engine::LogType::Assert) {
                // Each error overwrites the one before, so the last one is kept, cut to its first
                // line.
                lastStartError = std::string(message.substr(0, message.find('\n')));
            }
        },
        false);
    Engine::Application::SetBackgroundLoadingPriority(Engine::ThreadPriority::High);
    QkGame::Awake();
    // The hook may outlive this object, so it holds a Ref, which gives null once the game is
    // destroyed, and the call then does nothing.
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
    // Initialising the bridge here means that later gated calls such as Login carry out their
    // operation the first time.
    PylonSDK::InitSDK();
    GameQualitySettings::Initialize();
    BrixFramework::BrixPlatformSetting::SetBasicVideoSettings();
    _persistentPath = Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    std::error_code ec;
    std::filesystem::create_directories(_persistentPath, ec);
    if (ec) {
        // A folder that cannot be created is logged and the start goes on.
        Engine::Log::Error("cannot create the document bundle folder " + _persistentPath + ": " +
                           ec.message());
    }
    Quern::AppEngine::CreateNewAe(GetGameObject(), this);
}

Engine::Routine Game::OnGameStart() {
    // OnBeforeInit sets this flag as its last act, so false means that it ended early.
    if (!beforeInitDone) {
        FailStart("the start-up sequence broke off");
        co_return;
    }
    if (Engine::Transform* splash = GetTransform().Find("SplashChild")) {
        Engine::Object::Destroy(&splash->GetGameObject());
    }
    try {
        // The script file has to run before the two calls below, which look up functions of the
        // Game table.
        LuaModuleInstance()->DoFile("Logic/Game");
        LuaEngine::Util::CallMethod("Game", "OnGameStart");
        LuaEngine::Util::CallMethod("Game", "RegisterLowMemoryCallback");
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        FailStart(e.what());
        co_return;
    }
    // Set after the scripts have started without an exception; OnApplicationPause and OnDestroy
    // call into the scripts only when it is true.
    isGameStarted = true;
    Engine::Log::Unsubscribe(startLogSink);
    startLogSink = 0;
    co_await Engine::NextFrame{};
}

void Game::FailStart(std::string_view fault) {
    // The cause is usually the last error logged before the sequence broke off.
    // One line: the traceback, when there is one, was logged with the error itself.
    const std::string_view text =
        !lastStartError.empty() && fault == "the start-up sequence broke off" ? lastStartError : fault;
    // Copied because text may be a view into lastStartError. The sink is removed before the error
    // is logged below, so that this message is not taken for a new start error.
    const std::string reason(text.substr(0, text.find('\n')));
    Engine::Log::Unsubscribe(startLogSink);
    startLogSink = 0;
    Engine::Log::Error("start-up failed: " + reason);
    Engine::Application::Quit(1);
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
    // The sink's callback captures this object and must not stay subscribed after it is gone. It
    // is still active here only when the start neither succeeded nor failed.
    if (startLogSink != 0) {
        Engine::Log::Unsubscribe(startLogSink);
        startLogSink = 0;
    }
    if (isGameStarted && Quernkit::LuaModule::Instance) {
        try {
            // OnGameStop needs a live script state, so it runs before the runtime manager is
            // released and the Lua module is closed.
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
    // The clone is kept while it lives. If it was destroyed, or could not be made, the next call
    // asks the same loader for another, and OnDestroy releases that loader.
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

using Quern::VersionFile;
namespace fs = std::filesystem;

} // namespace

// ---- Before-init sequence ----

bool Game::ShipsStartupWindow(std::string_view path) {
    Engine::AssetBundleManifest* manifest =
        LuaEngine::GameConst::IsLoadFromBundle() ? Quern::LoaderAsset::Manifest() : nullptr;
    if (manifest == nullptr) {
        // Without a bundle index nothing tells a window that is not shipped from one that does not load.
        return true;
    }
    // "Debug/DebugLogRoot" is looked up as the asset "ui/Debug/DebugLogRoot.prefab", and the
    // resulting bundle name is lower-cased before it is compared with the index.
    const std::string bundle = Engine::AsciiCase::Lower(
        Quern::LoaderAsset::GetBundleFromAsset("ui/" + std::string(path) + ".prefab"));
    const std::vector<std::string> all = manifest->GetAllAssetBundles();
    return std::ranges::find(all, bundle) != all.end();
}

// Returns the window's id, or 0 when it is not shipped or fails to open. No exception from opening
// the window leaves here, and callers have to handle 0.
int Game::OpenStartupWindow(std::string_view path) {
    if (!ShipsStartupWindow(path)) {
        // Every start-up window is optional: a game ships those it wants shown.
        if (skippedWindows.insert(std::string(path)).second) {
            Engine::Log::Info("start-up window " + std::string(path) + " is not in the package: skipped");
        }
        return 0;
    }
    try {
        return Quern::UI::UIModule::CreateUIWindow(path, {}, true, 50);
    } catch (const std::exception& e) {
        Engine::Log::Error("start-up window " + std::string(path) + ": " + e.what());
        return 0;
    }
}

// Runs the start-up steps in order, with startupStage naming the one in progress. Apart from the
// splash, the consent and the script start, most steps apply to bundle mode alone. Only the full
// run reaches beforeInitDone at the end.
Engine::Routine Game::OnBeforeInit() {
    using LuaEngine::GameConst;
    const bool isBundleMode = GameConst::IsLoadFromBundle();
    if (isBundleMode) {
        LoadPkgPatchVersion();
        if (CheckIfNewInstall()) {
            co_await StartRoutine(OnCopyPb());
            // The package marker is written after the files are copied, so a client killed during
            // the copy finds the marker out of date at the next launch and copies again.
            UpdatePkgVerDoc();
            ReloadPackageInfo();
        }
    }
    // Read after the install check, because a new install resets the saved mark.
    GameConst::PatchSerMark = Engine::PlayerPrefs::GetString(GameConst::PartchSerMarkKey, "");
    UIModuleInstance()->Init();
    startupStage = "the splash screen";
    co_await StartRoutine(ShowSplash());
    // Asked on Tallreed channels until the player has accepted once, which stores 1 under this
    // key.
    if (Engine::PlayerPrefs::GetInt("AuthoritySet", 0) != 1 && PylonSDK::IsTallreed()) {
        startupStage = "the permission consent";
        co_await StartRoutine(ShowConsent());
    }
    if (isBundleMode) {
        // Has to come before the log window test below and before the dialogs, which take their
        // texts from this table.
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
            // Copied because the loader that holds the bytes is disposed before they are parsed.
            bytes = *loader->Bytes();
        }
        if (loader) {
            loader->ForceDispose();
        }
        // Without version bytes the head code and the patch are both passed over, and the start
        // goes on with the scripts.
        if (!bytes.empty()) {
            localPatchVersion = GetVerFromTxt(bytes);
            // Replaced before the head code step and before PrePreparePatch builds the version
            // address from it.
            if (GameConst::ForceIntranet) {
                localPatchVersion.download = GetIntranetPubPatchUrl();
            }
            if (Offline) {
                Engine::Log::Info("offline: the head code and the patch step are skipped");
                GameConst::HeadCodePatchEnable = false;
            } else {
                if (localPatchVersion.download.empty()) {
                    Engine::Log::Warning("the package names no patch server: pack it with --download URL to "
                                         "patch, or run it with --offline");
                }
                startupStage = "the head code";
                co_await StartRoutine(OnCheckHeadCode());
            }
            PylonSDK::LogKeyEvent("headcode_finish");
            if (GameConst::IsUpdateMode()) {
                PrePreparePatch();
                // With a network the flag is set at once and the wait below ends directly. Without
                // one a dialog opens, and its confirm button repeats the check.
                CheckWifi();
                startupStage = "a network";
                const Engine::WaitUntil networkChecked{[this] { return CheckWifiFlag; }};
                co_await networkChecked;
                startupStage = "the patch step";
                co_await StartRoutine(OnProcessPatch());
                // The end of OnProcessPatch does not mean success: the retry dialog starts a
                // routine of its own, so the sequence waits for the flag and not for the first
                // attempt.
                const Engine::WaitUntil patched{[this] { return PatchSuccess; }};
                co_await patched;
            }
        }
    }
    PylonSDK::LogKeyEvent("patch_finish");
    startupStage = "the script start";
    co_await StartRoutine(LuaModuleInstance()->Init());
    if (!LuaModuleInstance()->HasInitCompleted()) {
        // The script state did not start (its error is logged): the game cannot start.
        co_return;
    }
    PylonSDK::LogKeyEvent("lua_bind_finish");
    // Not awaited, so shader work goes on while the sequence finishes.
    StartRoutine(BrixShaderModuleInstance()->Init());
    OpenStartupWindow("System/Login/ClickCanvas");
    startupStage.clear();
    beforeInitDone = true;
}

// Decides by comparing the package marker in the document folder with the one in the package. The
// editor, a marker in the document folder alone, and equal markers all count as known. A marker in
// the package alone, in neither place, or with different bytes counts as new, which clears the old
// bundles and resets the patch preferences.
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
            // A marker that cannot be read leaves docText empty, so the comparison with a filled
            // package marker fails and the install counts as new.
            docText = Quern::AtomicFile::Read(docPath);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        const auto pkgBytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
            Quern::QResourceModule::BundlesPathRelative() + GameConst::PackageVersion);
        if (docText == ByteText::Of(pkgBytes)) {
            return false;
        }
    }
    const fs::path bundles = Quern::QResourceModule::GetAppDataPath() + "//bundles";
    std::error_code ec;
    // With RemoteBaseMode the existing content stays. Otherwise the entries are removed one by one
    // and the folder itself remains.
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
    // Stays 0 when the window, its controller or its config is missing, so the wait below then
    // adds no time.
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
    // Shared by the window's button, the presenter and the wait below, so the first acceptance
    // counts and a second one returns at once.
    auto accepted = std::make_shared<bool>(false);
    std::function<void()> accept = [accepted, uid] {
        if (*accepted) {
            return;
        }
        *accepted = true;
        Engine::PlayerPrefs::SetInt("AuthoritySet", 1);
        // Saved at once: a client killed before a normal quit must not ask again.
        Engine::PlayerPrefs::Save();
        const nlohmann::json permissions = {"android.permission.READ_PHONE_STATE",
                                            "android.permission.RECORD_AUDIO", "android.permission.CAMERA",
                                            "android.permission.ACCESS_FINE_LOCATION",
                                            "android.permission.WRITE_EXTERNAL_STORAGE"};
        RillSDK::PermissionManager::RequestAndroidPermissions(permissions.dump());
        Quern::UI::UIModule::DestroyUI(uid);
    };
    // Refusing leaves the flag false, so the sequence does not move on while the application
    // quits.
    std::function<void()> refuse = [] { Engine::Application::Quit(); };
    std::string text;
    Quern::UI::UIState* state = uid != 0 ? Quern::UI::UIModule::Instance->GetUI(uid) : nullptr;
    // With neither a window nor a presenter nobody could accept and the wait would not end, so the
    // start stops here with a reason.
    if ((state == nullptr || !state->Controller) && !ConfirmBox) {
        StopGame("start-up failed: the permission consent cannot be asked: the package has no "
                 "System/Login/AuthoritySetCanvas_CHT");
        co_return;
    }
    if (state != nullptr && state->Controller) {
        Quern::UI::UIController& controller = *state->Controller;
        controller.GetTransform().SetParent(Quern::UI::UIModule::GetRoot(), true);
        if (auto* confirm = controller.GetControl<Engine::Button>("Bg/BtnConfirm")) {
            confirm->onClick.AddListener(accept);
        }
        if (auto* deny = controller.GetControl<Engine::Button>("Bg/BtnDeny")) {
            deny->onClick.AddListener(refuse);
        }
        // The presenter shows the same text as the window; without a window it gets an empty one.
        if (auto* content = controller.FindControl<Engine::Text>("TextContent")) {
            text = content->GetText();
        }
    }
    if (ConfirmBox) {
        ConfirmBox("Permissions", text, accept, refuse);
    }
    const Engine::WaitUntil consented{[accepted] { return *accepted; }};
    co_await consented;
}

void Game::ReadPatchTxtTabFile() {
    auto loader = Quern::LoaderFactory::LoadBytes("Config/PatchTxt.txt", Quern::LoaderMode::Sync);
    if (loader && loader->Bytes()) {
        auto table = QTabFile::LoadFromString(ByteText::Of(*loader->Bytes()));
        // Rows count from 1, with the key in column 1 and the text in column 2. When a key occurs
        // twice, the later row wins.
        for (int row = 1; row <= table->GetHeight(); ++row) {
            patchTxtDict[table->GetString(row, 1)] = table->GetString(row, 2);
        }
        std::string missing;
        for (const char* key : {"newVersion", "noWifi", "resSize", "retryPatch", "checkingUpdate",
                                "downloading", "loadingAsset"}) {
            if (!patchTxtDict.contains(key)) {
                missing += (missing.empty() ? "" : ", ") + std::string(key);
            }
        }
        if (!missing.empty()) {
            Engine::Log::Warning("the patch text table Config/PatchTxt.txt lacks " + missing +
                                 ": those texts show empty");
        }
    } else {
        Engine::Log::Warning("no patch text table Config/PatchTxt.txt in the package: the start-up dialogs "
                             "show the default title and empty texts");
    }
    if (loader) {
        loader->ForceDispose();
    }
    // CreateConfirmBox uses this title for each dialog whose own title key is missing from the
    // table.
    patchTipTitle = PatchTxtOrNone("tipTitle").value_or("提示");
}

void Game::CreateLogUI() {
    logUiId = OpenStartupWindow("Debug/DebugLogRoot");
}

Engine::Routine Game::OnCheckHeadCode() {
    return HeadCode::Check(*this);
}

void Game::PrePreparePatch() {
    _remoteVersionTxtUrl = GetRemotePatchUrl(LuaEngine::GameConst::PatchSerMark);
    // The remote version is not known yet, so the local one stands in for both until UpdatePatchUI
    // is called.
    CreatePatchUI(localPatchVersion, localPatchVersion);
}

// ---- Version and patch-list files ----

VersionFile Game::GetVerFromTxt(std::span<const std::uint8_t> bytes) {
    return VersionFile::Parse(ByteText::Of(bytes));
}

void Game::LoadPkgPatchVersion() {
    if (Engine::Application::IsEditor()) {
        pkgPv = VersionFile{};
    } else {
        pkgPv = GetVerFromTxt(Quern::QResourceModule::LoadSyncFromStreamingAssets(
            Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::VersionTxt));
    }
    LuaEngine::GameConst::pkgOrigRvn = pkgPv.rvn;
    LuaEngine::GameConst::PatchSPMark = pkgPv.spMark;
    // A postfix set earlier, for instance through ApplyPostfix, takes precedence over the stored
    // file, which is then not read.
    if (LuaEngine::GameConst::PatchPostfix.empty()) {
        LuaEngine::GameConst::PatchPostfix = getPostfix();
    }
}

void Game::UpdatePkgVerDoc() {
    std::string path;
    Quern::QResourceModule::TryGetDocumentResourceUrl(LuaEngine::GameConst::PackageVersion, false, path);
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::PackageVersion);
    // Written byte for byte, because CheckIfNewInstall compares the whole text at the next launch.
    Quern::AtomicFile::Write(path, ByteText::Of(bytes));
}

Engine::Routine Game::OnCopyPb() {
    // Goes through the list of local files and copies those ending in ".pb" into the document
    // folder. The version file follows separately, since the suffix test would pass over it.
    Quern::LoaderFactory::TraverseLocalFilesTxt([this](const std::string& entry) { CopyOnePb(entry); });
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + LuaEngine::GameConst::VersionTxt);
    Quern::AtomicFile::Write(_persistentPath + LuaEngine::GameConst::VersionTxt, ByteText::Of(bytes));
    co_await Engine::EndOfFrame{};
}

void Game::CopyOnePb(const std::string& fileName) {
    if (!fileName.ends_with(".pb")) {
        return;
    }
    const auto bytes = Quern::QResourceModule::LoadSyncFromStreamingAssets(
        Quern::QResourceModule::BundlesPathRelative() + fileName);
    Quern::AtomicFile::Write(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol() + fileName,
                             ByteText::Of(bytes));
}

void Game::ReloadPackageInfo() {
    // The manifest and the local file list may have been loaded before the install check changed
    // the document folder, so both are forced to load again.
    Quern::LoaderAsset::PreLoadManifest(true);
    Quern::LoaderFactory::LoadLocalFiles(true);
}

bool Game::CheckPatchInfoFiles(std::size_t fieldCount) {
    // The list holds three fields per entry: 6 fields make two entries and pass, 7 fail. An empty
    // list passes too.
    return fieldCount % 3 == 0;
}

std::vector<std::string> Game::SplitPatchInfo(std::string_view text) {
    return Quern::PatchList::SplitFields(text);
}

// ---- Remote version, package source and patch-source switches ----

std::string Game::GetRemotePatchUrl(std::string_view serMark) const {
    // Each optional part brings its own separator. With download "D", platform "Android", special
    // mark "a", server mark "b" and postfix "c" the result is "D/patch_version_android_a_b.c".
    std::string url = localPatchVersion.download + "/patch_version_" +
                      Engine::AsciiCase::Lower(Quern::QResourceModule::GetBuildPlatformName());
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

// Hands the script the remote revision, -1 when the request could not be carried out, or 0 when
// parsing the answer throws.
Engine::Routine Game::OnGetRemotePatchVersion(std::string url, Engine::LuaFunction callback) {
    std::unique_ptr<Engine::WebRequest> request;
    co_await PatchRequest::Fetch(request, url, 8);
    if (!request || PatchRequest::TransportFailed(*request)) {
        CallLuaCallback(callback, -1);
        co_return;
    }
    int revision = 0;
    try {
        revision = GetVerFromTxt(request->DownloadedData()).rvn;
    } catch (const std::exception&) {
        revision = 0;
    }
    // Released before the script runs, so the request is not held during the callback.
    request.reset();
    CallLuaCallback(callback, revision);
}

void Game::CallLuaCallback(Engine::LuaFunction& func, int patchVer) {
    try {
        if (func) {
            func.Call(patchVer, localPatchVersion.rvn, LuaEngine::GameConst::pkgOrigRvn);
        }
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
    // Released after a failing call as well, so each callback serves for one answer.
    func.Release();
}

Engine::Routine Game::UpdatePackageSource() {
    std::unique_ptr<Engine::WebRequest> request;
    co_await PatchRequest::Fetch(request,
                                 localPatchVersion.download + "/package_source_" +
                                     Engine::AsciiCase::Lower(Quern::QResourceModule::GetBuildPlatformName()),
                                 5);
    if (!request || !PatchRequest::Succeeded(*request)) {
        co_return;
    }
    const std::string body = ByteText::Of(request->DownloadedData());
    request.reset();
    if (body.empty()) {
        co_return;
    }
    // Cleared only once a filled answer has arrived; a failed request or an empty body keeps the
    // earlier list.
    pkgSrcDict.clear();
    try {
        const auto parsed = nlohmann::json::parse(body);
        if (parsed.is_object()) {
            for (const auto& [key, value] : parsed.items()) {
                pkgSrcDict[key] = HeadCode::ValueText(value);
            }
        }
    } catch (const std::exception&) {
        // A broken list gives no store address.
    }
}

// Prefers an entry made for the special mark: channel "abc" with mark "x" looks for "abc_x" and
// falls back to "abc". An unknown channel gives no address.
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
        colon == std::string::npos ? std::string() : Engine::AsciiCase::Lower(it->second.substr(0, colon));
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
    // The game stops whether or not a store address was found and opened.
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
    // The keyword is a switch and not a suffix, so it sets the flag and returns no postfix. The
    // whole file has to match, and a trailing line break would make it an ordinary postfix.
    if (text == Settings.IntranetKeyword) {
        LuaEngine::GameConst::ForceIntranet = true;
        return {};
    }
    return text;
}

// iOS uses the second server and the rest the first. The wsa path is the same for both editions,
// and a platform not named here gets the Android path.
std::string Game::GetIntranetPubPatchUrl() const {
    const std::string platform = Engine::AsciiCase::Lower(LuaEngine::Util::GetCurPlatform());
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
        // OnBeforeInit reads this flag once, right after parsing the local version, so a later
        // change no longer alters the download address. The postfix below is read each time
        // GetRemotePatchUrl runs.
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

// Tells a missing key from an empty text: CreateConfirmBox replaces a missing title with the
// default one but shows an empty title as it is.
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
    if (uid == 0 && !ConfirmBox) {
        // Nobody could answer the box: the step waiting for it would never end.
        StopGame("start-up failed: the dialog \"" + titleText + "\" cannot be shown: the package has no " +
                 "System/Common/ConfirmBox");
        return;
    }
    // Either button, or the presenter, answers once: the box goes, then the chosen callback runs.
    auto answered = std::make_shared<bool>(false);
    auto press = [answered, uid](const std::function<void()>& callback) {
        // The flag is shared by both answers while the callback is copied into each, so they stay
        // valid after this method has returned.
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
        // Texts and callbacks are captured by value, so the window may be filled after this method
        // has returned.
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
    // The presenter is called even when the window is open; whichever answers first closes the
    // window, and the other answer is ignored.
    if (ConfirmBox) {
        ConfirmBox(titleText, contentText, onConfirm, onDeny);
    }
}

void Game::CheckWifi() {
    // Without a reachability source the client counts as being on a local network, so the check
    // passes.
    const NetworkReachability reach =
        Reachability ? Reachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
    if (reach != NetworkReachability::NotReachable) {
        CheckWifiFlag = true;
        return;
    }
    CheckWifiFlag = false;
    // Confirming waits 3 seconds and checks again, which opens a new dialog if there is still no
    // network. Denying stops the game.
    CreateConfirmBox(
        PatchTxtOrNone("noNetworkTitle"), PatchTxt("noNetwork"),
        [this] { StartRoutine(CoCheckWifiHelper(3)); }, [this] { StopGame(); });
}

Engine::Routine Game::CoCheckWifiHelper(float dur) {
    co_await Engine::WaitForSeconds{dur};
    CheckWifi();
}

void Game::StopGame() {
    // Both behaviours have to be stopped: AppEngine runs the outer sequence, while steps such as
    // the splash or the patch run as routines of this object.
    StopAllRoutines();
    if (Quern::AppEngine* engine = Quern::AppEngine::EngineInstance()) {
        engine->StopAllRoutines();
    }
    Engine::Application::Quit();
}

void Game::StopGame(std::string_view reason) {
    Engine::Log::Error(std::string(reason));
    // The first quit sets the exit code.
    Engine::Application::Quit(1);
    StopGame();
}

// ---- Patch download ----

void Game::tLogPatch(std::string_view msg) const {
    if (debugPatch) {
        BrixFramework::BrixOutLog::tLog2(msg);
    }
}

std::string Game::DocumentFile(std::string_view path) const {
    return _persistentPath + "/" + std::string(path);
}

bool Game::IsAcceptedPatchPath(const std::string& folder, std::string_view path) {
    return PatchPathCheck(folder).Accepts(path);
}

void Game::OpenToDownloadNoticePatchUI(float sizeOfK) {
    // Cleared before the dialog opens, so a confirmation given to an earlier dialog does not count
    // for this one.
    _patchConfirmDownload = false;
    // Divided by 1024 twice, so 3145728 comes to 3 in front of the "M".
    const std::string megabytes = PatchScreen::RoundedText(sizeOfK / 1024.0 / 1024.0, 3);
    std::string text;
    switch (Reachability ? Reachability() : NetworkReachability::ReachableViaLocalAreaNetwork) {
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        text = PatchTxt("newVersion") + PatchTxt("noWifi") + "\n" + PatchTxt("resSize") + megabytes + "M";
        break;
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        text = PatchTxt("newVersion") + "\n" + PatchTxt("resSize") + megabytes + "M";
        break;
    // The dialog still opens without a network, but with an empty text.
    case NetworkReachability::NotReachable:
        break;
    }
    CreateConfirmBox(
        PatchTxtOrNone("newVersionTitle"), text, [this] { _patchConfirmDownload = true; },
        [this] { StopGame(); });
}

void Game::OpenRetryTotalPatchUI() {
    CreateConfirmBox(
        PatchTxtOrNone("retryPatchTitle"), PatchTxt("retryPatch"), [this] { StartRoutine(RetryPatch()); },
        [this] {
            // Giving up after a failed patch exits with code 1 and logs the stored failure when
            // there is one, unlike the plain stop of the other dialogs.
            StopGame(patchFailure.empty() ? std::string("patch failed") : "patch failed: " + patchFailure);
        });
}

Engine::Routine Game::RetryPatch() {
    // A server that keeps failing is asked again after 1, 2, 4, ... up to 30 seconds.
    const float wait = std::min(30.0f, std::ldexp(1.0f, std::min(patchRetries, 5)));
    // Raised after the wait is computed, so the first retry waits 2^0 = 1 second. From the sixth
    // on the exponent stays 5, and 32 is cut to 30.
    ++patchRetries;
    co_await Engine::WaitForSeconds{wait};
    co_await OnProcessPatch();
}

Engine::Routine Game::OnProcessPatch() {
    // The download object lives in this routine's frame, so it lasts through all suspensions of
    // Run and is gone when the attempt ends.
    PatchDownload patch(*this);
    co_await patch.Run();
}

// ---- The patch window ----

void Game::CreatePatchUI(const VersionFile& /*curResVer*/, const VersionFile& remoteResVer) {
    patchScreen.Create(remoteResVer, PatchTxt("checkingUpdate"), [this] { _patchUILoaded = true; });
}

void Game::UpdatePatchUI(const VersionFile& /*curResVer*/, const VersionFile& remoteResVer) {
    patchScreen.Update(remoteResVer);
}

void Game::ClosePatchUI() {
    patchScreen.Close();
}

void Game::SetDownloadInfoText(float doneSize, float totalSize) {
    Download.bytesDone = doneSize;
    Download.bytesTotal = totalSize;
    // Files still waiting are taken from the total: 5 with 2 waiting gives 3 done. The minimum
    // keeps the unsigned subtraction from wrapping when more are waiting than the total says: 5
    // with 7 waiting gives 0.
    Download.filesDone = Download.filesTotal - std::min(Download.filesTotal, toDownloadFileDict.size());
    patchScreen.SetDownloadInfo(PatchTxt("downloading"), doneSize, totalSize);
}

void Game::SetPatchCheckProgress(int doneFileCount, int totalFileCount) {
    patchScreen.SetCheckProgress(doneFileCount, totalFileCount);
}

void Game::SetAssetLoadingText() {
    patchScreen.SetStatus(PatchTxt("loadingAsset"));
}

void Game::SetDownloadProgress(bool flag) {
    patchScreen.ShowProgress(flag);
}
