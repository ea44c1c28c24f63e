#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/net/WebRequest.h"
#include "engine/script/LuaFunction.h"
#include "foundation/IGameRoot.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/patch/PatchList.h"
#include "foundation/patch/VersionFile.h"
#include "startup/HeadCode.h"
#include "startup/IAppEntry.h"
#include "startup/PatchScreen.h"
#include "startup/PatchSettings.h"
#include "startup/QkGame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The concrete game root: starts the script state, the SDK and the settings, then the engine behaviour;
// forwards the frame, pause, resume and destruction. It also keeps the version files and the state of the
// head code (HeadCode), patch step (PatchDownload) and patch window (PatchScreen), which carry the work.
class Game : public Quernkit::QkGame, public Quern::IAppEntry, public Quern::IGameRoot {
public:
    std::string_view TypeName() const override { return "Game"; }

    // One file to download.
    struct PatchFileInfo {
        PatchFileInfo(std::string path, std::string md5, float size, std::string url);

        std::string Path;
        std::string Url;
        std::string Md5;
        float Size = 0;
        int tryCount = 0;
        std::unique_ptr<Engine::WebRequest> dlRequest;
        float doneTime = -1;
    };

    enum class RemoteFileSrc { Patch = 0, Base = 1 };

    enum class NetworkReachability {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork
    };

    // Configuration values of the build.
    static inline PatchSettings Settings;

    static inline const std::string& DefaultHeadCodeKey = HeadCode::DefaultKey;
    static void SetHeadCodeKey(std::string_view key) { HeadCode::SetKey(key); }

    static inline const std::string POSTFIX_FILE = "Bearhi&Tuuju";
    static inline const char patchInfoSplitter = Quern::PatchList::Splitter;
    // The patch text table, key to display text.
    static inline std::map<std::string, std::string, std::less<>> patchTxtDict;
    static inline std::string patchTipTitle;
    // The start-up windows found missing from the package, each logged once.
    static inline std::set<std::string, std::less<>> skippedWindows;

    // Told of every confirmation box after its window opened, with the box's title and text; `confirm` and
    // `deny` press its buttons (the first press wins). A press must not be delivered from inside the call.
    using ConfirmBoxPresenter =
        std::function<void(const std::string& title, const std::string& content,
                           std::function<void()> confirm, std::function<void()> deny)>;
    ConfirmBoxPresenter ConfirmBox;
    // The device's network reachability; a local area network unless set.
    std::function<NetworkReachability()> Reachability;
    // Hands an address to the operating system (browser or store).
    std::function<void(const std::string&)> OpenAddress;

    // Runs without a patch server: the head code and the patch step are skipped.
    static inline bool Offline = false;

    // What the patch step has downloaded so far, for a progress display.
    struct DownloadState {
        bool active = false;
        std::size_t filesTotal = 0;
        std::size_t filesDone = 0;
        float bytesDone = 0;
        float bytesTotal = 0;
    };
    DownloadState Download;

    Game();

    Engine::Routine OnBeforeInit() override;
    Engine::Routine OnGameStart() override;
    bool IsGameStarted() const { return isGameStarted; }
    const std::string& PersistentPath() const { return _persistentPath; }

    std::string ShaderVariantsPath;
    std::string RuntimeManagerPrefab;
    std::shared_ptr<Quern::LoaderBase> RuntimeManagerLoader;
    Engine::Ref<Engine::GameObject> RuntimeManagerInstance;

    // The runtime-managers object, cloned from its template on first use.
    Engine::GameObject* GetRuntimeManagerGO() override;

    // Version and patch-list files.
    static Quern::VersionFile GetVerFromTxt(std::span<const std::uint8_t> bytes);
    void LoadPkgPatchVersion();
    Quern::VersionFile GetLocalPatchVersion() const { return localPatchVersion; }
    void UpdatePkgVerDoc();
    Engine::Routine OnCopyPb();
    void CopyOnePb(const std::string& fileName);
    void ReloadPackageInfo();
    // Whether `fieldCount` list fields make whole path, digest and size triples.
    static bool CheckPatchInfoFiles(std::size_t fieldCount);
    // The non-empty fields of a patch list.
    static std::vector<std::string> SplitPatchInfo(std::string_view text);

    // Head code (HeadCode).
    Engine::Routine OnCheckHeadCode();
    static std::optional<nlohmann::json> GetHeadCodeFromTxt(std::span<const std::uint8_t> bytes) {
        return HeadCode::FromText(bytes);
    }
    static void SetHeadCodeConfig(const std::optional<nlohmann::json>& config) { HeadCode::Apply(config); }

    // Remote version, package source and patch-source switches.
    std::string GetRemotePatchUrl(std::string_view serMark) const;
    void GetRemotePatchVersion(std::string url, Engine::LuaFunction callback);
    void GetRemotePatchInfo(std::string_view serMark, Engine::LuaFunction callback) override {
        GetRemotePatchVersion(GetRemotePatchUrl(serMark), std::move(callback));
    }
    Engine::Routine OnGetRemotePatchVersion(std::string url, Engine::LuaFunction callback);
    void CallLuaCallback(Engine::LuaFunction& func, int patchVer);
    Engine::Routine UpdatePackageSource();
    // Opens the channel's store page for a package that is too old, then stops the game.
    void OpenPackageStore();
    // The package source list's address for `channel` (and the special mark), when its scheme is allowed.
    std::optional<std::string> GetStoreAddress(const std::string& channel) const;
    std::string getPostfix();
    std::string GetIntranetPubPatchUrl() const;
    // A postfix equal to the intranet keyword forces the intranet server; any other sets the postfix.
    static void ApplyPostfix(const std::string& postfix);

    // Patch download (PatchDownload).
    Engine::Routine OnProcessPatch();
    void OpenToDownloadNoticePatchUI(float sizeOfK);
    void OpenRetryTotalPatchUI();
    // The title the retry box shows.
    static std::string RetryBoxTitle() { return PatchTxtOrNone("retryPatchTitle").value_or(patchTipTitle); }
    // The patch step again, after a wait that grows with each retry.
    Engine::Routine RetryPatch();
    void tLogPatch(std::string_view msg) const;
    // Relative, '/'-separated, no empty, "." or ".." segment, no backslash, colon or NUL, and inside the
    // document bundle folder.
    bool IsAcceptedPatchPath(std::string_view path) const {
        return IsAcceptedPatchPath(_persistentPath, path);
    }
    static bool IsAcceptedPatchPath(const std::string& root, std::string_view path);

    // Before-init sequence and the start-up screens.
    bool CheckIfNewInstall();
    Engine::Routine ShowSplash();
    static void ReadPatchTxtTabFile();
    void CreateLogUI();
    void PrePreparePatch();
    // A none title shows patchTipTitle, a none text the empty text.
    void CreateConfirmBox(const std::optional<std::string>& title, const std::optional<std::string>& content,
                          std::function<void()> confirm, std::function<void()> deny);
    void CheckWifi();
    Engine::Routine CoCheckWifiHelper(float dur);
    void StopGame();
    // Stops the game as failed: `reason` as one error line, exit code 1.
    void StopGame(std::string_view reason);
    void CreatePatchUI(const Quern::VersionFile& curResVer, const Quern::VersionFile& remoteResVer);
    void UpdatePatchUI(const Quern::VersionFile& curResVer, const Quern::VersionFile& remoteResVer);
    void ClosePatchUI();
    void SetDownloadInfoText(float doneSize, float totalSize);
    void SetPatchCheckProgress(int doneFileCount, int totalFileCount);
    void SetAssetLoadingText();
    void SetDownloadProgress(bool flag);
    // The patch text of `key`, or the empty text.
    static std::string PatchTxt(std::string_view key);
    // The patch text of `key`, or none.
    static std::optional<std::string> PatchTxtOrNone(std::string_view key);

    Quern::VersionFile pkgPv;
    Quern::VersionFile localPatchVersion;
    Quern::VersionFile serverPatchVersion;
    std::string _remoteVersionTxtUrl;
    std::string _downloadUrl;
    std::string _remotePath;
    std::map<std::string, std::string> pkgSrcDict;
    std::map<std::string, PatchFileInfo> toDownloadFileDict;
    float toDownloadSize = 0;
    bool _patchUILoaded = false;
    bool _patchConfirmDownload = false;
    bool CheckWifiFlag = false;
    bool debugPatch = false;
    bool PatchSuccess = false;
    bool hasPatchedFiles = false;
    // Why the last patch step failed, and how often its retry was taken since the last success.
    std::string patchFailure;
    int patchRetries = 0;
    int logUiId = 0;
    bool isNewInstall = false;

    // A start-up window, opened at once with sorting order 50 and no script table; 0 when the package does
    // not ship it (logged once at info) or, with the error logged, when its template does not load.
    static int OpenStartupWindow(std::string_view path);
    // Whether the package's bundle index holds the window's template (true without an index).
    static bool ShipsStartupWindow(std::string_view path);
    // What the before-init routine waits for, empty once it has ended (or before it began).
    const std::string& StartupStage() const { return startupStage; }
    // Waits until the player accepted the permission consent (the before-init routine asks it once).
    Engine::Routine ShowConsent();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    friend class PatchDownload;

    void GlobalEnrtyStart();
    std::string DocumentFile(std::string_view path) const;

    // Logs why the start-up failed and quits with exit code 1.
    void FailStart(std::string_view fault);

    std::string _persistentPath;
    PatchScreen patchScreen;
    // The last error logged before the game started, and the log subscription that records it.
    std::string lastStartError;
    int startLogSink = 0;
    bool beforeInitDone = false;
    std::string startupStage;
    bool isGameStarted = false;
};

inline const bool gameResetRegistered = Engine::ResetRegistry::Add("Game", [] {
    Game::patchTxtDict.clear();
    Game::skippedWindows.clear();
});
