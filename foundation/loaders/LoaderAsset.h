#pragma once

#include "engine/assets/AssetBundleManifest.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/ParserAsset.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class AssetBundle;
}

namespace Quern {

// One bundle opened with every bundle it depends on, directly or not. The result is its own bundle.
class LoaderAsset : public LoaderBase {
public:
    void Load() override;

    Engine::AssetBundle* Bundle() const { return ResultAs<Engine::AssetBundle>(); }
    void ReloadBundle();
    const std::map<std::string, std::shared_ptr<ParserAsset>, std::less<>>& Parsers() const {
        return bundleParsers;
    }

    // Reads the manifest and the index files; without `isForce` only the first call does anything.
    static void PreLoadManifest(bool isForce);
    static std::string GetBundleFromAsset(std::string_view assetPath);
    // LoadAsset of the bundle that holds the asset; null (reported to the log) when the manifest cannot
    // be read, so that the caller completes with its error flag.
    static std::shared_ptr<LoaderAsset> LoadBundleOfAsset(std::string_view assetPath, LoaderMode mode);
    static void ScanDocDirFiles();
    static bool HasCachedDocDir() { return _hasCachedDocDir; }
    static std::string GetDocDirFile(std::string_view relativePath);
    static void AddDocDirFile(std::string_view relativePath, std::string_view fullPath);
    static void LoadBundlePackInfo();
    static Engine::AssetBundleManifest* Manifest() { return assetBundleManifest.Get(); }

    static void ResetForTests();

protected:
    Engine::Routine CoLoad() override;
    void DoDispose() override;

private:
    void CloseParsers();

    std::map<std::string, std::shared_ptr<ParserAsset>, std::less<>> bundleParsers;

    static inline bool isManifestLoaded = false;
    static inline Engine::Ref<Engine::AssetBundle> manifestBundle;
    static inline Engine::Ref<Engine::AssetBundleManifest> assetBundleManifest;
    static inline std::map<std::string, std::string, std::less<>> docFileDict;
    static inline std::map<std::string, std::string, std::less<>> bundlePackInfo;
    static inline bool _hasCachedDocDir = false;
    static inline std::string bundleExt;
};

} // namespace Quern
