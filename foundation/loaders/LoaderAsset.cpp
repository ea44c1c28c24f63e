/*
 * Opens a bundle together with its whole dependency tree and answers which bundle holds an asset.
 * Load first makes sure the shared manifest and index files are read, then CoLoad walks the
 * manifest's dependencies, creates one parser per bundle and waits for them all. The manifest, the
 * document-folder file list and the asset-to-bundle map are static, so all loaders share them. The
 * parsers belong to the single loader and are disposed with it.
 */
#include "foundation/loaders/LoaderAsset.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "foundation/loaders/BundleIndexFiles.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/log/Debuger.h"
#include "foundation/settings/EngineConfigs.h"
#include "foundation/settings/GameConst.h"

#include <deque>
#include <filesystem>

namespace Quern {

namespace {

std::string TextOf(const std::shared_ptr<LoaderBytes>& loader) {
    const auto& bytes = loader->Bytes();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

} // namespace

// LoaderBase::Load is not reached when the manifest fails, so the started flag is set here by
// hand. The empty result then marks the loader as an error, and its callbacks still run.
void LoaderAsset::Load() {
    try {
        PreLoadManifest(false);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        IsLoadStarted = true;
        OnFinish({});
        return;
    }
    LoaderBase::Load();
}

std::shared_ptr<LoaderAsset> LoaderAsset::LoadBundleOfAsset(std::string_view assetPath, LoaderMode mode) {
    std::string bundle;
    try {
        bundle = GetBundleFromAsset(assetPath);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return nullptr;
    }
    return LoaderFactory::LoadAsset(bundle, mode);
}

// The flag is set before the reading starts, so later unforced calls return at once even if this
// one throws. A forced call unloads the old manifest bundle before it reads the new one.
void LoaderAsset::PreLoadManifest(bool isForce) {
    if (isManifestLoaded && !isForce) {
        return;
    }
    isManifestLoaded = true;
    if (Engine::AssetBundle* old = manifestBundle.Get()) {
        old->Unload(true);
    }
    manifestBundle.Reset();
    assetBundleManifest.Reset();
    // This goes through LoaderBytes, not LoaderAsset, so reading the manifest doesn't need the
    // manifest. The sync request has its bytes ready on return.
    auto bytesLoader = LoaderFactory::LoadBytes(QResourceModule::GetBuildPlatformName(), LoaderMode::Sync);
    if (const auto& bytes = bytesLoader->Bytes()) {
        manifestBundle = Engine::AssetBundle::LoadFromMemory(*bytes);
    }
    if (Engine::AssetBundle* bundle = manifestBundle.Get()) {
        assetBundleManifest =
            bundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
    }
    bytesLoader->ForceDispose();
    Debuger::Assert(manifestBundle && assetBundleManifest, "no bundle manifest for {0}",
                    {QResourceModule::GetBuildPlatformName()});
    ScanDocDirFiles();
    LoadBundlePackInfo();
}

// The pack info decides first; without an entry there, the asset is taken to have a bundle of its
// own. With the extension ".q", "ui/main" then gives "ui/main.q". The lookup uses the lower-cased
// path, but the fallback keeps the caller's spelling.
std::string LoaderAsset::GetBundleFromAsset(std::string_view assetPath) {
    PreLoadManifest(false);
    if (bundleExt.empty()) {
        bundleExt = EngineConfigs::Get(QuernDefaultConfigs::AssetBundleExt).value_or(".q");
    }
    if (auto it = bundlePackInfo.find(Engine::AssetPath::Lower(assetPath));
        it != bundlePackInfo.end() && !it->second.empty()) {
        return it->second;
    }
    return std::string(assetPath) + bundleExt;
}

// Maps each file's path below the document folder to its full path, so "<root>/ui/a.q" is found
// under "ui/a.q". Errors go to `ec` instead of being thrown: a missing folder gives an empty map,
// and an error during the walk ends it with what was found so far.
void LoaderAsset::ScanDocDirFiles() {
    namespace fs = std::filesystem;
    docFileDict.clear();
    const fs::path root = QResourceModule::DocumentResourcesPathWithoutFileProtocol();
    std::error_code ec;
    if (fs::is_directory(root, ec)) {
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                // The entries lie below the root as given, so their names are read off their paths.
                docFileDict[it->path().lexically_relative(root).generic_string()] =
                    it->path().generic_string();
            }
        }
    }
    _hasCachedDocDir = true;
}

std::string LoaderAsset::GetDocDirFile(std::string_view relativePath) {
    auto it = docFileDict.find(relativePath);
    return it == docFileDict.end() ? std::string() : it->second;
}

// Lets a file that arrived after the scan be found without a new scan; an existing entry is
// replaced.
void LoaderAsset::AddDocDirFile(std::string_view relativePath, std::string_view fullPath) {
    docFileDict[std::string(relativePath)] = fullPath;
}

// A missing index file reads as empty text and so gives an empty map, which sends
// GetBundleFromAsset to its fallback.
void LoaderAsset::LoadBundlePackInfo() {
    auto loader = LoaderFactory::LoadBytes(LuaEngine::GameConst::BundlePackInfoTxt, LoaderMode::Sync);
    auto parsed = BundleIndexFiles::ParsePackInfo(TextOf(loader));
    bundlePackInfo = {parsed.begin(), parsed.end()};
    loader->ForceDispose();
}

Engine::Routine LoaderAsset::CoLoad() {
    // Keeps the loader alive while the routine is suspended, even if every outside holder lets go.
    auto keep = shared_from_this();
    std::deque<std::string> queue{Url};
    std::vector<std::shared_ptr<ParserAsset>> order;
    while (!queue.empty()) {
        const std::string path = queue.front();
        queue.pop_front();
        // Two bundles can queue the same dependency before it has a parser, so the check is
        // repeated here. It also makes circular dependencies end.
        if (!bundleParsers.contains(path)) {
            auto parser = ParserAsset::Create(path, mode);
            bundleParsers.emplace(path, parser);
            order.push_back(parser);
        }
        if (Engine::AssetBundleManifest* manifest = assetBundleManifest.Get()) {
            for (const auto& dep : manifest->GetDirectDependencies(path)) {
                if (!dep.empty() && !bundleParsers.contains(dep)) {
                    queue.push_back(dep);
                }
            }
        }
    }
    const float totalCount = static_cast<float>(order.size());
    float loadCount = 0;
    for (const auto& parser : order) {
        while (!parser->IsFinished()) {
            // Dispose leaves the cleanup of an unfinished loader to its routine. No OnFinish
            // follows, so waiting callbacks are not called.
            if (IsDisposed) {
                // Disposed while loading: the bundles opened so far are closed here.
                CloseParsers();
                co_return;
            }
            // With four bundles, one finished and the second half done, this is (1 + 0.5) / 4 =
            // 0.375. The loader's own bundle is in the list, so the total is at least 1.
            progress = (loadCount + parser->Progress()) / totalCount;
            co_await Engine::NextFrame{};
        }
        loadCount += 1;
        progress = loadCount / totalCount;
    }
    progress = 1;
    auto own = bundleParsers.find(Url);
    // If the loader was disposed just as the last parser finished, OnFinish sees that and runs
    // DoDispose. A null bundle becomes an empty result and thus an error.
    OnFinish(ObjectResult(own != bundleParsers.end() ? own->second->Bundle() : nullptr));
}

void LoaderAsset::ReloadBundle() {
    if (auto own = bundleParsers.find(Url); own != bundleParsers.end()) {
        own->second->ReloadBundle();
        // The result holds a handle to the bundle object, so it is taken again from the parser
        // after the reload.
        ResultObject = ObjectResult(own->second->Bundle());
    }
}

void LoaderAsset::CloseParsers() {
    for (auto& [path, parser] : bundleParsers) {
        parser->Dispose();
    }
    bundleParsers.clear();
}

void LoaderAsset::DoDispose() {
    CloseParsers();
    ResultObject.reset();
}

void LoaderAsset::ResetForTests() {
    isManifestLoaded = false;
    manifestBundle.Reset();
    assetBundleManifest.Reset();
    docFileDict.clear();
    bundlePackInfo.clear();
    _hasCachedDocDir = false;
    bundleExt.clear();
}

} // namespace Quern
