/*
 * Brings the game's document folder up to the server's revision. Run drives one chain: the version
 * file decides whether there is work, signed lists name each file's digest and size,
 * PresentDigests finds what the device holds, Difference queues the mismatches, Downloads fetches
 * them and Result stores the new list and version. The steps hand results on through members, so
 * their order is fixed. `ended` stops the chain early, after Fail as well as when nothing needs
 * patching. The stored integrity flag is 0 from the start of Downloads until Result has written
 * both files, so an interrupted run leads to a folder scan.
 */
#include "startup/PatchDownload.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/AtomicFile.h"
#include "foundation/QTool.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/BrixOutLog.h"
#include "foundation/patch/Md5.h"
#include "foundation/patch/SevenZip.h"
#include "foundation/patch/VersionFile.h"
#include "foundation/settings/GameConst.h"
#include "foundation/web/HttpUtils.h"
#include "render/BrixShaderModule.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/ByteText.h"
#include "startup/PatchPathCheck.h"
#include "startup/PatchRequest.h"
#include "startup/PatchScreen.h"
#include "startup/PatchTempFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <unistd.h>

namespace {

using LuaEngine::GameConst;
using Quern::VersionFile;
namespace fs = std::filesystem;

constexpr int PoolSize = 20;
// Files with a request at once: PoolSize of them transfer, the others wait in the worker's queue, enough of
// them that it never runs dry between two frames.
constexpr std::size_t RequestWindow = 400;
constexpr int MaxTries = 6;
constexpr float StallSeconds = 5.0f;
// The largest size a patch list may give a file: 1 TiB.
constexpr float MaxFileSize = 1099511627776.0f;
// A version file is one short table.
constexpr std::uint64_t MaxVersionFileSize = 64 * 1024;
// Headers and end record of a one-entry 7z archive, above the entry's own size.
constexpr std::uint64_t ArchiveOverhead = 64 * 1024;

// A size field: a decimal number, white space around it allowed.
std::optional<float> ParseSize(std::string_view field) {
    const auto first = field.find_first_not_of(" \t\r\n");
    const auto last = field.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string number(field.substr(first, last - first + 1));
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    // strtof stops at the first character it cannot read, so `end` must have reached the end of
    // the text: " 2048\r\n" gives 2048, while "12kb" stops at the k and is refused. isfinite turns
    // away inf and nan, which strtof reads as numbers; 0 is a valid size.
    if (end != number.c_str() + number.size() || !std::isfinite(value) || value < 0 || value > MaxFileSize) {
        return std::nullopt;
    }
    return value;
}

// Characters that may stand in a URI stay; every other byte is percent-encoded.
std::string EscapeUriString(std::string_view text) {
    // The percent sign is not kept, so text that is already escaped is escaped again: "a b%.q"
    // becomes "a%20b%25.q". Colon, slash and question mark stay, because whole addresses pass
    // through here, not single path parts.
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

} // namespace

void PatchDownload::RemoveLeftovers() const {
    // "<name>.tmp<pid>" of a whole-file write, with ".<n>", ".part" or ".x" of a download.
    static const std::regex temporary(R"(\.tmp([0-9]+)(\.[0-9]+)?(\.part|\.x)*$)");
    const std::string own = std::to_string(::getpid());
    std::vector<fs::path> leftovers;
    // Paths are collected first and removed afterwards, so the tree does not change under the
    // iterator. With the error code a folder that cannot be read ends the walk instead of
    // throwing.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(game.PersistentPath(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::smatch match;
        const std::string name = it->path().filename().string();
        // With process id 900, list.txt.tmp812.3.part was left by another process and goes, while
        // list.txt.tmp900 belongs to a write of this process and stays.
        if (it->is_regular_file(ec) && std::regex_search(name, match, temporary) && match[1] != own) {
            leftovers.push_back(it->path());
        }
    }
    for (const auto& path : leftovers) {
        fs::remove(path, ec);
    }
}

Engine::Routine PatchDownload::Run() {
    RemoveLeftovers();
    co_await RemoteVersion();
    if (ended) {
        co_return;
    }
    co_await Lists();
    if (ended) {
        co_return;
    }
    // No test of `ended` is needed from here on: PresentDigests, Difference, Notice and Downloads
    // do not set it. Files that cannot be fetched stay in the queue and are judged in Result.
    co_await PresentDigests();
    Difference();
    co_await Notice();
    co_await Downloads();
    co_await Result();
}

// Records the reason, opens the retry UI and sets `ended`, but does not leave the calling routine:
// each caller has to co_return itself right after it.
void PatchDownload::Fail(std::string reason) {
    Engine::Log::Error("patch failed: " + reason);
    game.patchFailure = std::move(reason);
    game.OpenRetryTotalPatchUI();
    ended = true;
}

Engine::Routine PatchDownload::RemoteVersion() {
    BrixFramework::BrixOutLog::tSet2();
    game.debugPatch = Game::patchTxtDict.contains("debugPatch");
    game.tLogPatch("request remote version from: " + game._remoteVersionTxtUrl);
    std::unique_ptr<Engine::WebRequest> request;
    co_await PatchRequest::Fetch(request, game._remoteVersionTxtUrl, Game::Settings.VersionTimeout,
                                 MaxVersionFileSize);
    game.tLogPatch("received remote version");
    const std::string versionName = Engine::WebRequest::RedactedUrl(game._remoteVersionTxtUrl);
    if (!request || !PatchRequest::Succeeded(*request)) {
        Fail("remote version file " + versionName + ": " + PatchRequest::Outcome(request.get()));
        co_return;
    }
    {
        const auto data = request->DownloadedData();
        serverVersionBytes.assign(data.begin(), data.end());
    }
    // A garbage or empty file would read as revision 0 and pass for a server behind the package.
    std::string fault;
    game.serverPatchVersion = VersionFile::Parse(ByteText::Of(serverVersionBytes), &fault);
    if (!fault.empty()) {
        Fail("remote version file " + versionName + ": " + fault);
        co_return;
    }
    const VersionFile& server = game.serverPatchVersion;
    PylonSDK::LogKeyEvent("patch_version_finish");
    request.reset();
    game.tLogPatch("parsed remote version");

    // A package whose engine is older than the server demands gets no further: the wait below
    // never ends, so no later step runs, and the two buttons of the box decide what happens.
    if (!Engine::Application::IsEditor() && game.pkgPv.minEngineRvn < server.minEngineRvn) {
        co_await game.UpdatePackageSource();
        game.CreateConfirmBox(
            Game::PatchTxtOrNone("oldEngineTip"), Game::PatchTxt("oldEngine"),
            [&game = game] { game.OpenPackageStore(); }, [&game = game] { game.StopGame(); });
        const Engine::WaitUntil never{[] { return false; }};
        co_await never;
    }
    if (server.rvn < GameConst::pkgOrigRvn) {
        game.CreateConfirmBox(
            Game::PatchTxtOrNone("alphaVersionTip"), Game::PatchTxt("alphaVersion"),
            [&game = game] { game.StopGame(); }, [&game = game] { game.StopGame(); });
        while (true) {
            co_await Engine::NextFrame{};
        }
    }
    // With nothing recorded the stored revision reads as -1, so a first run in remote base mode
    // needs the base as well. With 40 recorded and 42 on the server the base list is fetched too;
    // with 42 on both sides only the revision's own list is.
    baseNeeded = GameConst::RemoteBaseMode &&
                 Engine::PlayerPrefs::GetInt(GameConst::BaseDownloadedRvn, -1) != server.baseRvn;
    // Equal revisions end the run as a success without patched files. A needed base still goes on,
    // since an equal patch revision says nothing about the base files, and so does debug mode.
    if (game.localPatchVersion.rvn == server.rvn && !baseNeeded && !game.debugPatch) {
        game.PatchSuccess = true;
        game.hasPatchedFiles = false;
        ended = true;
        co_return;
    }
    game.tLogPatch("checked remote version");
    game.UpdatePatchUI(game.localPatchVersion, server);
    game._downloadUrl = GameConst::ForceIntranet ? game.GetIntranetPubPatchUrl() : server.download;
    std::string versionFolder = server.version;
    if (game.debugPatch && Game::patchTxtDict.contains("debugVersionPath")) {
        versionFolder = Game::PatchTxt("debugVersionPath");
    }
    const std::string& bundles = Quern::QResourceModule::BundlesPathRelative();
    game._remotePath = game._downloadUrl + "/" + versionFolder + "/" + bundles;
    baseFolder = game._downloadUrl + "/" + GameConst::RemoteBasePrefix + std::to_string(server.baseRvn) +
                 "/" + bundles;
}

// Returns an empty text for a good list. A list is a flat run of triples: path, digest, size.
// Later loops read i + 1 and i + 2 without a bounds test and Examine dereferences ParseSize
// directly, so a downloaded list must pass here before it is used.
std::string PatchDownload::ListFault(const std::vector<std::string_view>& fields, const std::string& root) {
    if (fields.empty() || !Game::CheckPatchInfoFiles(fields.size())) {
        return "empty or a broken field count";
    }
    PatchPathCheck paths(root);
    for (std::size_t i = 0; i < fields.size(); i += 3) {
        if (!paths.Accepts(std::string(fields[i]))) {
            return "a path outside the bundle folder: " + std::string(fields[i]);
        }
        if (!ParseSize(fields[i + 2])) {
            return "a size that is no file size: " + std::string(fields[i]);
        }
    }
    return {};
}

Engine::Routine PatchDownload::FetchList(std::string url, std::vector<std::string_view>& fields,
                                         std::vector<std::uint8_t>& bytes) {
    const std::string name = Engine::WebRequest::RedactedUrl(url);
    std::unique_ptr<Engine::WebRequest> request;
    // The reply's bytes are taken from the request as it finishes, not copied. The work is made before the
    // co_await, not inside its expression.
    auto received = std::make_shared<std::vector<std::uint8_t>>();
    Engine::WebRequest::FinishedWork take = [received](long, bool, std::vector<std::uint8_t>& body) {
        *received = std::move(body);
    };
    co_await PatchRequest::Fetch(request, url, Game::Settings.ListTimeout, Game::Settings.MaxListBytes,
                                 std::move(take));
    if (!request || !PatchRequest::Succeeded(*request)) {
        Fail("patch list " + name + ": " + PatchRequest::Outcome(request.get()));
        co_return;
    }
    request.reset();
    // The list names every file's digest: it is trusted only under the package's publisher key.
    std::string signatureFault;
    co_await PatchRequest::CheckSigned(url, game.pkgPv.publisherKey, *received, signatureFault);
    if (!signatureFault.empty()) {
        Fail("patch list " + name + ": " + signatureFault);
        co_return;
    }
    // Splitting and checking a long list takes a while: it runs on a worker thread while frames go on.
    auto checked = std::make_shared<std::pair<std::vector<std::string_view>, std::string>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The captures are copies and shared pointers because a detached thread may outlive this
    // routine. `done` is stored last, after the results are written, so a reader that sees true
    // also sees `checked` complete.
    std::thread([received, checked, done, root = game.PersistentPath(),
                 maxEntries = Game::Settings.MaxListEntries,
                 token = Engine::PendingWork::Token(Engine::PendingWork::Kind::Local)]() mutable {
        const std::string_view text = ByteText::View(*received);
        // Counted before splitting: the fields cost about as much again as the text.
        if (static_cast<std::size_t>(std::ranges::count(text, '|')) > 3 * maxEntries) {
            // With a limit of 1000 entries, 3000 bars still go on to the split and 3001 are
            // refused before any field is stored.
            checked->second = "more than " + std::to_string(maxEntries) + " files";
        } else {
            checked->first = Quern::PatchList::SplitViews(text);
            checked->second = ListFault(checked->first, root);
        }
        token.End();
        done->store(true);
    }).detach();
    // A plain pointer: the awaited condition is copied, and `done` outlives the wait.
    const Engine::WaitUntil ready{[flag = done.get()] { return flag->load(); }};
    co_await ready;
    if (!checked->second.empty()) {
        Fail("patch list " + name + ": " + checked->second);
        co_return;
    }
    // Moving the vector hands over its buffer without relocating the bytes, so the views in
    // `fields` stay valid. They do so only while `bytes` is neither changed nor destroyed, so the
    // two must be kept together.
    bytes = std::move(*received);
    fields = std::move(checked->first);
}

Engine::Routine PatchDownload::Lists() {
    game.tLogPatch("request remote patch_info from " + game._remotePath);
    co_await FetchList(game._remotePath + "/" + GameConst::FilesTxt, patchFields, patchListBytes);
    game.tLogPatch("received remote patch_info");
    if (ended) {
        co_return;
    }
    if (baseNeeded) {
        co_await FetchList(baseFolder + "/" + GameConst::FilesTxt, baseFields, baseListBytes);
        if (ended) {
            co_return;
        }
    }
    // The base goes in first and the patch list overwrites it: a path in both lists ends as
    // Source::Patch, and Examine then skips its base entry. When no base is needed, baseFields is
    // empty and fileSources knows only the patch list's paths.
    for (std::size_t i = 0; i < baseFields.size(); i += 3) {
        fileSources[std::string(baseFields[i])] = Source::Base;
    }
    for (std::size_t i = 0; i < patchFields.size(); i += 3) {
        fileSources[std::string(patchFields[i])] = Source::Patch;
    }
    storedIntegrity = Engine::PlayerPrefs::GetInt(GameConst::PatchIntegraty, 0);
    game.tLogPatch("patchIntegraty " + std::to_string(storedIntegrity));
    game.tLogPatch("parsed remote patch_info");
    const Engine::WaitUntil ready{[&game = game] { return game._patchUILoaded; }};
    co_await ready;
    game.tLogPatch("loaded patch ui");
    game.tLogPatch("base patch version: " + std::to_string(GameConst::pkgOrigRvn));
}

void PatchDownload::CleanUp(const std::string& path) {
    if (path.ends_with(".q") || (path.ends_with(".txt") && path.find('/') == std::string::npos)) {
        filesToDelete.push_back(path);
    } else if (path.ends_with(".pb")) {
        game.CopyOnePb(path);
    }
}

Engine::Routine PatchDownload::PresentDigests() {
    const std::string& bundles = Quern::QResourceModule::BundlesPathRelative();
    {
        std::vector<std::string> fields;
        try {
            fields = Game::SplitPatchInfo(ByteText::Of(
                Quern::QResourceModule::LoadSyncFromStreamingAssets(bundles + GameConst::FilesTxt)));
        } catch (const std::exception& e) {
            Engine::Log::Warning(std::string("package patch list unreadable: ") + e.what());
        }
        // If the package list could not be read, packageDigests stays empty and no file counts as
        // supplied by the package. The bound i + 2 skips an incomplete last entry, as this list
        // has not gone through ListFault.
        for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
            packageDigests[fields[i]] = fields[i + 1];
        }
    }
    // A nonzero flag means that Result finished and the stored list describes the folder, so its
    // digests are taken over without hashing any file. A needed base rules this out, because the
    // stored list is a patch list and does not speak for the base files.
    if (storedIntegrity != 0 && !baseNeeded) {
        const std::string localList = game.PersistentPath() + GameConst::FilesTxt;
        if (!fs::exists(localList)) {
            game.tLogPatch("fresh apk, patch compare using app patch_info only");
            co_return;
        }
        game.tLogPatch("patch compare by using local patch_info");
        std::string text;
        try {
            // A read failure leaves the text empty, and with it documentDigests. Files the package
            // does not supply are then queued, but Downloads checks the disk before each request
            // and passes those already in place.
            text = Quern::AtomicFile::Read(localList);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
        game.tLogPatch("loaded local patch_info");
        const auto fields = Game::SplitPatchInfo(text);
        PatchPathCheck paths(game.PersistentPath());
        for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
            if (fileSources.contains(fields[i])) {
                documentDigests[fields[i]] = fields[i + 1];
            } else if (paths.Accepts(fields[i]) && fs::exists(game.DocumentFile(fields[i]))) {
                CleanUp(fields[i]);
            }
        }
        game.tLogPatch("parsed local patch_info");
        co_return;
    }
    game.SetDownloadProgress(true);
    game.SetPatchCheckProgress(0, 1);
    co_await Engine::NextFrame{};
    game.tLogPatch("patch compare by scanning local doc files");
    const fs::path root = fs::path(game.PersistentPath());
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
        // Relative to the root and with forward slashes, the path has the form of a list entry and
        // can be looked up in fileSources.
        const std::string path = files[i].lexically_relative(root).generic_string();
        if (game.debugPatch && !sampled && path.find_first_of("/\\") != std::string::npos) {
            sampled = true;
            game.tLogPatch("list file sample, fullPath: " + files[i].string());
            game.tLogPatch("list file sample, filePath: " + path);
        }
        // A listed file that cannot be hashed gets no digest and so counts as missing in Examine.
        if (fileSources.contains(path)) {
            try {
                documentDigests[path] = Quern::QTool::MD5_File(files[i].string());
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        } else {
            CleanUp(path);
        }
        // Hashing holds up the thread this routine runs on, so a frame is let through about once a
        // second. The test comes after a whole file, so a large one can make the gap longer.
        if (Engine::Time::RealtimeSinceStartup() - lastUpdate > 1.0f) {
            lastUpdate = Engine::Time::RealtimeSinceStartup();
            game.SetPatchCheckProgress(static_cast<int>(i + 1), static_cast<int>(files.size()));
            co_await Engine::NextFrame{};
        }
    }
    game.SetPatchCheckProgress(1, 1);
}

// Compares digests and picks one of three cases. If the package holds the listed version, a
// document copy is surplus and is queued for removal, while a differing .pb goes to CopyOnePb. If
// the document folder holds it, nothing is done. Otherwise the file is queued for download. With
// a1 in the package, b2 in the list and a1 in the folder, a .q file is downloaded; with b2 in the
// package, the folder's copy is queued for removal.
void PatchDownload::Examine(const std::vector<std::string_view>& fields, Source list) {
    for (std::size_t i = 0; i < fields.size(); i += 3) {
        const std::string p(fields[i]);
        const std::string r(fields[i + 1]);
        const float s = *ParseSize(fields[i + 2]);
        if (fileSources[p] != list) {
            continue;
        }
        const auto a = packageDigests.find(p);
        const auto d = documentDigests.find(p);
        const bool hasD = d != documentDigests.end();
        if (a != packageDigests.end() && r == a->second) {
            if (fs::exists(game.DocumentFile(p))) {
                if (p.ends_with(".pb")) {
                    if (!hasD || r != d->second) {
                        game.CopyOnePb(p);
                    }
                } else {
                    game.tLogPatch("revert to apk file: " + p);
                    filesToDelete.push_back(p);
                }
            }
        } else if (!hasD || r != d->second) {
            game.tLogPatch(p + ": " + (hasD ? d->second : (a != packageDigests.end() ? a->second : "")) +
                           " --> " + r);
            const std::string& folder = list == Source::Base ? baseFolder : game._remotePath;
            // A path listed twice keeps its place in `order`, and its last entry wins: sizes 300
            // and then 500 add 300, take it off again and add 500. The size is read before `erase`
            // invalidates the iterator.
            if (auto old = game.toDownloadFileDict.find(p); old != game.toDownloadFileDict.end()) {
                game.toDownloadSize -= old->second.Size;
                game.toDownloadFileDict.erase(old);
            } else {
                order.push_back(p);
            }
            game.toDownloadFileDict.emplace(p, Game::PatchFileInfo(p, r, s, folder + p));
            game.toDownloadSize += s;
        }
    }
}

void PatchDownload::Difference() {
    // A path in both lists comes from the revision's folder and counts once.
    game.toDownloadSize = 0;
    game.toDownloadFileDict.clear();
    Examine(patchFields, Source::Patch);
    Examine(baseFields, Source::Base);
    game.tLogPatch("generated patch diff files");
}

Engine::Routine PatchDownload::Notice() {
    // A queue of 300 bytes, or an empty one, is announced as 1024. The wait for the confirmation
    // below applies to an empty queue as well.
    game.OpenToDownloadNoticePatchUI(std::max(1024.0f, game.toDownloadSize));
    const Engine::WaitUntil ready{[&game = game] { return game._patchConfirmDownload; }};
    co_await ready;
}

Engine::Routine PatchDownload::Downloads() {
    game.tLogPatch("confirmed to download patch");
    for (const auto& path : order) {
        game.tLogPatch("download remote file " + path);
    }
    const bool compressed = game.serverPatchVersion.patchCompressed != 0;
    game.SetDownloadProgress(true);
    game.Download = {true, game.toDownloadFileDict.size(), 0, 0, game.toDownloadSize};
    // Saved at once: a client killed mid-download must scan the folder next time, not trust the old list.
    Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 0);
    Engine::PlayerPrefs::Save();
    doneSize = 0;
    const fs::path tempFolder = game.PersistentPath() + TempFolder;
    std::error_code folderFault;
    fs::create_directories(tempFolder, folderFault);
    std::size_t queueIndex = 0;
    std::map<std::string, Game::PatchFileInfo*> pool;
    std::map<std::string, bool> passResults;
    // The worker keeps PoolSize transfers running and starts the next one as soon as one ends; files are
    // verified and written off the main thread, which only sends, collects the outcomes and retries.
    const auto slots = std::make_shared<Engine::WebRequestQueue>(PoolSize);
    // Per path: whether its current request put the file in place.
    std::map<std::string, std::shared_ptr<bool>> written;
    auto& files = game.toDownloadFileDict;
    while (!files.empty()) {
        passResults.clear();
        game.SetDownloadInfoText(doneSize, game.toDownloadSize);
        game.CheckWifi();
        if (!game.CheckWifiFlag) {
            const Engine::WaitUntil ready{[&game = game] { return game.CheckWifiFlag; }};
            co_await ready;
        }
        while (pool.size() < RequestWindow && queueIndex < order.size()) {
            const std::string& path = order[queueIndex++];
            pool[path] = &files.at(path);
        }
        // An empty pool after the refill means that each path has had its turn. What is still in
        // `files` ran out of tries, and Result reports it.
        if (pool.empty()) {
            break;
        }
        const float now = Engine::Time::UnscaledTime();
        // The pointers refer to keys of `pool`, which a std::map keeps in place. Pool entries are
        // erased only after everything due has been sent.
        std::vector<std::pair<const std::string*, Game::PatchFileInfo*>> due;
        for (auto& [path, info] : pool) {
            // Due are files without a request, be they new or just failed, and files whose
            // transfer reached 100% but did not finish within 5 seconds. If full progress is noted
            // at 12.0 and the request is still not done at 17.0, it is replaced.
            if (!info->dlRequest || (info->doneTime > 0 && info->doneTime <= now - StallSeconds)) {
                // tryCount rises with each send, so a file gets six requests; the visit after the
                // sixth has failed finds 6 and gives it up.
                if (info->tryCount >= MaxTries) {
                    passResults[path] = false;
                    continue;
                }
                const std::string full = game.DocumentFile(path);
                std::string present;
                try {
                    present = fs::exists(full) ? Quern::QTool::MD5_File(full) : std::string();
                } catch (const std::exception&) {
                    present.clear();
                }
                // The file may already be in place, from an interrupted run or from an earlier
                // request that landed late. It then counts as done without a new request. Both
                // digests are lowered, so letter case does not matter.
                if (!present.empty() &&
                    Engine::AsciiCase::Lower(present) == Engine::AsciiCase::Lower(info->Md5)) {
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
                // A good reply is not enough: the flag says that the finishing work verified the
                // file and moved it into place. After a failure only the request is dropped, which
                // makes the file due on the next pass.
                if (PatchRequest::Succeeded(*info->dlRequest) && *written[path]) {
                    Register(*info);
                    passResults[path] = true;
                    doneSize += info->Size;
                } else {
                    lastFileFault = path + ": " + PatchRequest::Outcome(info->dlRequest.get());
                }
                game.tLogPatch("download end: " + path);
                info->dlRequest.reset();
            }
        }
        // Sent once the pass has made every check, so that the checks do not compete with the writes of the
        // files just sent.
        for (auto [path, info] : due) {
            info->dlRequest.reset();
            // Each request gets a new flag. A late finish of the replaced request sets its own old
            // flag and cannot vouch for the new one.
            written[*path] = std::make_shared<bool>(false);
            SendFile(*info, compressed, slots, written[*path]);
            info->doneTime = -1;
            ++info->tryCount;
            if (info->tryCount > 1) {
                game.tLogPatch("download retry: " + *path);
            }
        }
        // A file that was given up leaves the pool but stays in `files`, which is how Result
        // learns of it.
        for (const auto& [path, ok] : passResults) {
            if (ok) {
                files.erase(path);
            } else {
                // A stalled last request would keep its transfer place.
                pool.at(path)->dlRequest.reset();
            }
            pool.erase(path);
            written.erase(path);
        }
        // Freed places of the window are filled in this frame rather than the next.
        if (!passResults.empty()) {
            continue;
        }
        co_await Engine::NextFrame{};
    }
    // Gone once empty; a later run makes it again.
    fs::remove(tempFolder, folderFault);
}

Engine::Routine PatchDownload::Result() {
    game.tLogPatch("all downloads finished: " + PatchScreen::RoundedText(doneSize, 0) + "/" +
                   PatchScreen::RoundedText(game.toDownloadSize, 0));
    game.SetDownloadInfoText(doneSize, game.toDownloadSize);
    Engine::Log::Info("patch downloads finished: " + std::to_string(game.Download.filesDone) + "/" +
                      std::to_string(game.Download.filesTotal) + " files");
    co_await Engine::WaitForSeconds{0.3f};
    game.tLogPatch("done wait for progress bar 100%");
    game.SetDownloadProgress(false);
    game.Download.active = false;
    if (!game.toDownloadFileDict.empty()) {
        // The integrity flag is still 0 when the run fails here, so a later comparison hashes the
        // folder and does not queue the files that did arrive.
        for (auto& [path, info] : game.toDownloadFileDict) {
            info.dlRequest.reset();
        }
        Fail(std::to_string(MaxTries) + " tries failed for " +
             std::to_string(game.toDownloadFileDict.size()) + " of " +
             std::to_string(game.Download.filesTotal) + " files, last " + lastFileFault);
        co_return;
    }
    game.SetAssetLoadingText();
    game.tLogPatch("download successful");
    game.tLogPatch("write new patch_info");
    const std::string& doc = game.PersistentPath();
    try {
        // The list goes first, the version second and the flag last. A stop at any point before
        // the flag is saved leaves it at 0, so the list on disk is not taken as a description of
        // the folder.
        Quern::AtomicFile::Write(doc + GameConst::FilesTxt, ByteText::View(patchListBytes));
        game.tLogPatch("write new patch_version");
        Quern::AtomicFile::Write(doc + GameConst::VersionTxt, ByteText::View(serverVersionBytes));
    } catch (const std::exception& e) {
        Fail(std::string("cannot store the version files: ") + e.what());
        co_return;
    }
    game.localPatchVersion = Game::GetVerFromTxt(serverVersionBytes);
    Engine::PlayerPrefs::SetInt(GameConst::PatchIntegraty, 1);
    // The base revision is recorded only after its files are in place. Recorded earlier, it would
    // make a later run take an incomplete base as present.
    if (baseNeeded) {
        Engine::PlayerPrefs::SetInt(GameConst::BaseDownloadedRvn, game.serverPatchVersion.baseRvn);
    }
    // Saved when the outcome is recorded: a client killed after this must not patch again.
    Engine::PlayerPrefs::Save();
    game.patchRetries = 0;
    game.tLogPatch("patch successful");
    game.PatchSuccess = true;
    game.hasPatchedFiles = true;
    for (const auto& path : filesToDelete) {
        game.tLogPatch("delete local doc file " + path);
    }
    // In remote base mode with the base unchanged only the patch list was fetched, so base files
    // are absent from fileSources and CleanUp may have queued them. Deleting them would strip a
    // base that is not fetched again; the queued files therefore stay.
    if (!GameConst::RemoteBaseMode || baseNeeded) {
        for (const auto& path : filesToDelete) {
            std::error_code ec;
            fs::remove(game.DocumentFile(path), ec);
        }
    }
    game.ReloadPackageInfo();
}

// Starts one request and returns without waiting; the outcome shows later in `written`. The body
// limit follows the listed size: 1000 bytes give 1001 + 16 = 1017, and 66553 for an archive. The
// margin covers the rounding of Size: 16777217 is held as 16777216, and the bound of 16777249
// still lets the real file through.
void PatchDownload::SendFile(Game::PatchFileInfo& info, bool compressed,
                             const std::shared_ptr<Engine::WebRequestQueue>& queue,
                             std::shared_ptr<bool> written) {
    const bool packed = compressed && info.Path.ends_with(".q");
    auto request = RillSDK::HttpUtils::GetWithoutCache(EscapeUriString(info.Url) + (packed ? ".7z" : ""));
    if (Game::Settings.FileTimeout > 0) {
        request->SetTimeout(Game::Settings.FileTimeout);
    }
    request->SetLowSpeedLimit(Game::Settings.LowSpeedBytes, Game::Settings.LowSpeedSeconds);
    // The listed size bounds the file; a float holds it to within one part in 2^24.
    const auto bound =
        static_cast<std::uint64_t>(std::ceil(static_cast<double>(info.Size) * (1 + 1e-6))) + 16;
    // An archive of an entry that does not compress is the entry and its headers.
    request->SetMaxBodySize(packed ? bound + ArchiveOverhead : bound);
    request->SetQueue(queue);
    const fs::path full = game.DocumentFile(info.Path);
    if (const fs::path folder = full.parent_path(); createdFolders.insert(folder.string()).second) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    // The body streams, piece by piece on the web worker's finishing threads, into a temporary file of the
    // temporary folder, created with the first piece there; the digest is taken as the pieces arrive.
    auto temp = std::make_shared<PatchTempFile>(game.PersistentPath() + TempFolder + "/" +
                                                std::to_string(++sent) + TempSuffix);
    // The running number in its name gives each request its own temporary file, even when two
    // requests for one path overlap. Both pieces of work share ownership of the file, so it lasts
    // as long as either is held.
    request->SetPieceWork([temp](std::span<const std::uint8_t> piece) { return temp->Write(piece); });
    // The file goes into place, by one rename, only with the list's digest.
    request->SetFinishedWork([path = info.Path, md5 = Engine::AsciiCase::Lower(info.Md5), full, temp, packed,
                              bound, written](long status, bool failed, std::vector<std::uint8_t>&) {
        // Close stands first in the test so that it runs whatever the outcome. Each early return
        // below leaves `written` false, and Downloads then sends the file again while tries
        // remain.
        if (!temp->Close() || status != 200 || failed) {
            return;
        }
        std::string sum;
        std::error_code ec;
        if (packed) {
            // The archive is complete: its entry is extracted in a stream, with its own digest.
            PatchTempFile entry(fs::path(temp->Path()) += ".x");
            // The bound limits the unpacked entry too, this time without the archive overhead. The
            // digest compared below is the entry's, since the list describes the unpacked file.
            std::string fault =
                Quern::SevenZip::Extract(temp->Path(), path, bound, [&](std::string_view piece) {
                    return entry.Write(
                        std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
                });
            if (fault.empty() && !entry.Close()) {
                fault = "cannot write the entry";
            }
            if (!fault.empty()) {
                Engine::Log::Warning("cannot extract " + path + ": " + fault);
                return;
            }
            if (entry.HexDigest() != md5) {
                Engine::Log::Warning("digest mismatch: " + path);
                return;
            }
            // Both of two overlapping requests for one path land verified bytes, each by one rename.
            if (!entry.MoveTo(full, ec)) {
                Engine::Log::Error("cannot write " + path + ": " + ec.message());
                return;
            }
        } else {
            if (temp->HexDigest() != md5) {
                Engine::Log::Warning("digest mismatch: " + path);
                return;
            }
            if (!temp->MoveTo(full, ec)) {
                Engine::Log::Error("cannot write " + path + ": " + ec.message());
                return;
            }
        }
        *written = true;
    });
    request->Send();
    info.dlRequest = std::move(request);
}

// Downloads calls this once a fetched file is in place, to make it known to the loader under its
// list path. A shader bundle also marks the shader module for a reload, if there is a module.
void PatchDownload::Register(const Game::PatchFileInfo& info) const {
    Quern::LoaderAsset::AddDocDirFile(info.Path, game.DocumentFile(info.Path));
    if (info.Path.find(GameConst::shaderBundlePath) != std::string::npos) {
        if (auto shaders = game.BrixShaderModuleInstance()) {
            shaders->SetNeedPatchReload();
        }
    }
}
