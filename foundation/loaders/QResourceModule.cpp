/*
 * Resolves relative urls to full paths, looking in the document folder first and then in the
 * application package. The folder prefixes are built once into a static set and rebuilt when the
 * application's data folders change. On Android package files lie inside an archive and are
 * reached through the plugin, elsewhere through the file system. The component side drives the
 * loader pool's collection check on each update, and it is created on first demand.
 */
#include "foundation/loaders/QResourceModule.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPath.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "foundation/GameRoot.h"
#include "foundation/QuernAndroidPlugin.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/settings/EngineConfigs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Quern {

namespace {

std::string BundleFolderName() {
    return EngineConfigs::Get(QuernDefaultConfigs::StreamingBundlesFolderName).value_or("bundles");
}

std::string QualitySuffix() {
    switch (QResourceModule::Quality) {
    case QResourceQuality::Hd:
        return "HD";
    case QResourceQuality::Ld:
        return "LD";
    case QResourceQuality::Sd:
        break;
    }
    // Standard quality has no suffix, so its folder is the plain platform name.
    return {};
}

// A malformed or blank path counts as absent.
bool FileExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Binary mode keeps line ends untouched. A file that cannot be opened gives an empty result, just
// like an empty file, so callers check for existence first.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

bool QResourceModule::IsAndroid() {
    return Engine::Application::Platform() == Engine::RuntimePlatform::Android;
}

QResourceModule& QResourceModule::CreateQResourceModule() {
    // Also true after the referenced component is gone, in which case a new one is made.
    if (!instance) {
        Engine::GameObject& go = Engine::GameObject::Create("_ResourceModule_");
        instance = &go.AddComponent<QResourceModule>();
    }
    return *instance.Get();
}

// With a platform folder "Android" and Hd quality this gives "AndroidHD". The runtime name below
// leaves the suffix out.
std::string QResourceModule::GetBuildPlatformName() {
    return Engine::Application::PlatformFolderName() + QualitySuffix();
}

std::string QResourceModule::GetRuntimePlatformName() {
    return Engine::Application::PlatformFolderName();
}

const std::string& QResourceModule::GetAppDataPath() {
    // A changed configuration also discards the path set, which would otherwise go on pointing
    // into the old folders.
    if (appDataPath.empty() || configuredFor != ConfigurationKey()) {
        appDataPath = Engine::Application::PersistentDataPath() + "/";
        paths.reset();
        configuredFor = ConfigurationKey();
    }
    return appDataPath;
}

// The line break keeps the two folders apart: without it "a" with "bc" would equal "ab" with "c".
std::string QResourceModule::ConfigurationKey() {
    return Engine::Application::DataPath() + "\n" + Engine::Application::PersistentDataPath();
}

// With "/data" as persistent folder, "bundles" as bundle folder and "Android" as platform name,
// the result is "/data/bundles/android/".
std::string QResourceModule::DocumentResourcesPathWithoutFileProtocol() {
    return GetAppDataPath() + BundleFolderName() + "/" + Engine::AssetPath::Lower(GetBuildPlatformName()) +
           "/";
}

const QResourceModule::PathSet& QResourceModule::Paths() {
    // Computed once per application configuration (tests configure the application more than once).
    GetAppDataPath();
    // The call above has emptied the set if the configuration changed, so one found here fits the
    // current configuration.
    if (paths) {
        return *paths;
    }
    const std::string b = BundleFolderName();
    const std::string platform = GetBuildPlatformName();
    const std::string p = Engine::AssetPath::Lower(platform);
    const std::string d = Engine::Application::DataPath();
    PathSet set;
    set.relative = b + "/" + p + "/";
    set.document = GetFileProtocol() + DocumentResourcesPathWithoutFileProtocol();
    if (IsAndroid()) {
        set.application = "jar:" + GetFileProtocol() + d + "!/assets/" + b + "/";
        set.withProtocol = set.application + p + "/";
        set.withoutProtocol = d + "!/assets/" + b + "/" + p + "/";
    } else {
        std::string s = Engine::Application::StreamingAssetsPath();
        // Windows separators are turned into slashes so that the prefixes join evenly with urls.
        std::replace(s.begin(), s.end(), '\\', '/');
        set.application = GetFileProtocol() + d + "/";
        set.withProtocol = GetFileProtocol() + s + "/" + b + "/" + platform + "/";
        set.withoutProtocol = s + "/" + b + "/" + platform + "/";
    }
    paths = std::move(set);
    return *paths;
}

bool QResourceModule::TryGetDocumentResourceUrl(std::string_view url, bool withFileProtocol,
                                                std::string& newUrl) {
    const std::string plain = DocumentResourcesPathWithoutFileProtocol() + std::string(url);
    newUrl = withFileProtocol ? DocumentResourcesPath() + std::string(url) : plain;
    return FileExists(plain);
}

bool QResourceModule::TryGetInAppStreamingUrl(std::string_view url, bool withFileProtocol,
                                              std::string& newUrl) {
    newUrl =
        (withFileProtocol ? BundlesPathWithProtocol() : BundlesPathWithoutFileProtocol()) + std::string(url);
    // A file inside the archive is invisible to the file system, so the plugin is asked by the
    // path relative to the asset folder.
    if (IsAndroid()) {
        return QuernAndroidPlugin::IsAssetExists(BundlesPathRelative() + std::string(url));
    }
    return FileExists(BundlesPathWithoutFileProtocol() + std::string(url)) ||
           FileExists(Engine::Application::DataPath() + "//" + std::string(url));
}

// The document folder is tried first, so a copy placed there overrides the one in the package. The
// output stays empty when neither has the file.
QResourceModule::GetResourceFullPathType QResourceModule::GetResourceFullPath(std::string_view url,
                                                                              bool withFileProtocol,
                                                                              std::string& fullPath, bool) {
    fullPath.clear();
    if (url.empty()) {
        return GetResourceFullPathType::Invalid;
    }
    // The lookups write their output even on failure, so they get a separate string and the result
    // is moved over only on a hit.
    std::string candidate;
    if (TryGetDocumentResourceUrl(url, withFileProtocol, candidate)) {
        fullPath = std::move(candidate);
        return GetResourceFullPathType::InDocument;
    }
    if (TryGetInAppStreamingUrl(url, withFileProtocol, candidate)) {
        fullPath = std::move(candidate);
        return GetResourceFullPathType::InApp;
    }
    return GetResourceFullPathType::Invalid;
}

std::optional<std::string> QResourceModule::GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                                bool isLog) {
    std::string full;
    if (GetResourceFullPath(url, withFileProtocol, full, isLog) == GetResourceFullPathType::Invalid) {
        return std::nullopt;
    }
    return full;
}

bool QResourceModule::ContainsResourceUrl(std::string_view url) {
    std::string full;
    return GetResourceFullPath(url, false, full) != GetResourceFullPathType::Invalid;
}

bool QResourceModule::IsStreamingAssetsExists(std::string_view path) {
    if (IsAndroid()) {
        return QuernAndroidPlugin::IsAssetExists(path);
    }
    return FileExists(DesktopStreamingFile(path));
}

std::vector<std::uint8_t> QResourceModule::LoadSyncFromStreamingAssets(std::string_view path) {
    // Checked first because the desktop read would return an empty vector for a missing file
    // instead of an error.
    if (!IsStreamingAssetsExists(path)) {
        throw std::runtime_error("Not exist StreamingAssets path: " + std::string(path));
    }
    if (IsAndroid()) {
        return QuernAndroidPlugin::GetAssetBytes(path);
    }
    return ReadWholeFile(DesktopStreamingFile(path));
}

std::string QResourceModule::DesktopStreamingFile(std::string_view path) {
    // The desktop package keeps the platform folder's case while the relative bundle path is lower case.
    const std::string& relative = Paths().relative;
    // With "bundles/windows/" as relative prefix, "bundles/windows/ui.q" keeps only "ui.q" and is
    // put behind the prefix that has the folder's real case. Other paths are taken as they are,
    // below the streaming folder.
    if (path.starts_with(relative)) {
        return Paths().withoutProtocol + std::string(path.substr(relative.size()));
    }
    return Engine::Application::StreamingAssetsPath() + "/" + std::string(path);
}

// Created on first use and again if the earlier object is gone. It is placed below the game root
// when there is one, otherwise it stands by itself.
Engine::GameObject& QResourceModule::GetTempLoadRoot() {
    if (!loadRoot) {
        Engine::GameObject& go = Engine::GameObject::Create("TempLoadRoot");
        if (Engine::Component* root = GameRoot::Get()) {
            go.GetTransform().SetParent(&root->GetTransform());
        }
        go.SetHideFlags(Engine::HideFlags::DontSave | Engine::HideFlags::DontUnloadUnusedAsset);
        go.GetTransform().SetPosition({0, -300, 0});
        loadRoot = &go;
    }
    return *loadRoot.Get();
}

void QResourceModule::Collect() {
    Engine::AssetBundle::UnloadUnusedAssets();
}

// Without a configured extension "ui/main" becomes "ui/main.q".
std::string QResourceModule::AssetBundleFile(std::string_view path) {
    return std::string(path) + EngineConfigs::Get(QuernDefaultConfigs::AssetBundleExt).value_or(".q");
}

std::shared_ptr<LoaderFile> QResourceModule::LoadBundle(std::string_view path, LoaderDelgate callback) {
    return LoaderFactory::LoadFile(path, LoaderMode::Sync, std::move(callback));
}

std::shared_ptr<LoaderFile> QResourceModule::LoadBundleAsync(std::string_view path, LoaderDelgate callback) {
    return LoaderFactory::LoadFile(path, LoaderMode::Async, std::move(callback));
}

// The check runs from the component's update, so it depends on the module having been created.
void QResourceModule::Update() {
    LoaderFactory::Instance().CheckGcCollect();
}

void QResourceModule::OnApplicationQuit() {
    if (Engine::GameObject* root = loadRoot.Get()) {
        Engine::Object::Destroy(root);
    }
    // Cleared so that a later request does not get the object already marked for destruction.
    loadRoot.Reset();
}

// Only the references are dropped; the game objects behind them are not destroyed here.
void QResourceModule::ResetForTests() {
    instance.Reset();
    paths.reset();
    appDataPath.clear();
    configuredFor.clear();
    loadRoot.Reset();
}

} // namespace Quern
