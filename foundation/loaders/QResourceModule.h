#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TextFormat.h"
#include "foundation/loaders/LoaderBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quern {

class LoaderFile;

enum class QResourceQuality { Sd = 2, Hd = 1, Ld = 4 };

// Knows where the bundles and content files lie (the document folder first, then the package), reads the
// package's files, hosts the framework's frame-stepped routines and runs the loader collection check.
class QResourceModule : public Engine::Behaviour {
public:
    enum class GetResourceFullPathType { Invalid = 0, InApp = 1, InDocument = 2 };

    std::string_view TypeName() const override { return "QResourceModule"; }

    static inline QResourceQuality Quality = QResourceQuality::Sd;
    static QResourceModule* Instance() { return instance.Get(); }
    static QResourceModule& CreateQResourceModule();

    static std::string GetBuildPlatformName();
    static std::string GetRuntimePlatformName();
    static std::string GetFileProtocol() { return "file://"; }
    static const std::string& GetAppDataPath();
    static std::string DocumentResourcesPathWithoutFileProtocol();
    static const std::string& BundlesPathWithProtocol() { return Paths().withProtocol; }
    static const std::string& BundlesPathWithoutFileProtocol() { return Paths().withoutProtocol; }
    static const std::string& BundlesPathRelative() { return Paths().relative; }
    static const std::string& ApplicationPath() { return Paths().application; }
    static const std::string& DocumentResourcesPath() { return Paths().document; }

    static GetResourceFullPathType GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                       std::string& fullPath, bool isLog = false);
    // The full path, or nothing when the url is in neither place.
    static std::optional<std::string> GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                          bool isLog = false);
    static bool ContainsResourceUrl(std::string_view url);
    static bool TryGetDocumentResourceUrl(std::string_view url, bool withFileProtocol, std::string& newUrl);
    static bool TryGetInAppStreamingUrl(std::string_view url, bool withFileProtocol, std::string& newUrl);
    static bool IsStreamingAssetsExists(std::string_view path);
    // Throws "Not exist StreamingAssets path: " + path for a missing file.
    static std::vector<std::uint8_t> LoadSyncFromStreamingAssets(std::string_view path);

    static Engine::GameObject& GetTempLoadRoot();
    static void Collect();
    // `path` with the bundle extension, then filled as a format text with `formats` ("{0}" and so on).
    template <class... A> static std::string GetAssetBundlePath(std::string_view path, const A&... formats) {
        return Engine::TextFormat::Format(AssetBundleFile(path), formats...);
    }
    // One asset through the loader pool (a file loader, despite the name).
    static std::shared_ptr<LoaderFile> LoadBundle(std::string_view path, LoaderDelgate callback);
    static std::shared_ptr<LoaderFile> LoadBundleAsync(std::string_view path, LoaderDelgate callback);
    static float TextureScale() { return 1.0f / static_cast<float>(static_cast<int>(Quality)); }
    static void LogRequest(std::string_view, std::string_view) {}
    static void LogLoadTime(std::string_view, std::string_view, float) {}

    // `path` followed by the configured bundle extension.
    static std::string AssetBundleFile(std::string_view path);

    // Forgets the instance and the computed paths, for a fresh application configuration.
    static void ResetForTests();

protected:
    void Update() override;
    void OnApplicationQuit() override;

private:
    struct PathSet {
        std::string relative;
        std::string document;
        std::string application;
        std::string withProtocol;
        std::string withoutProtocol;
    };
    static const PathSet& Paths();
    // A file of the desktop package's read-only asset folder.
    static std::string DesktopStreamingFile(std::string_view path);
    static bool IsAndroid();
    static std::string ConfigurationKey();

    static inline Engine::Ref<QResourceModule> instance;
    static inline std::optional<PathSet> paths;
    static inline std::string appDataPath;
    static inline std::string configuredFor;
    static inline Engine::Ref<Engine::GameObject> loadRoot;
};

} // namespace Quern
