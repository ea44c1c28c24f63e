#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;
class ZipArchive;

// An opened bundle: a zip archive of assets with a table of contents in "toc.json":
//   {"format": 1, "scene": false, "assets": [{"name": "ui/Main.prefab", "type": "Template"}, ...]}
// Each asset is the archive entry of its name. Assets are decoded on first load and owned by the bundle
// until it is unloaded. Paths may carry "file://" or "jar:file://" and may name an entry inside a zip
// ("package.zip!/assets/...").
class AssetBundle final : public Object {
public:
    static constexpr int kFormat = 1;
    static constexpr std::string_view kTocEntry = "toc.json";

    // Null when the file is missing or is not a bundle. While an asynchronous open of the same path runs,
    // that open is finished now and its bundle returned.
    static AssetBundle* LoadFromFile(std::string_view path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string_view path);
    static AssetBundle* LoadFromMemory(std::vector<std::uint8_t> bytes);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    // Frees the assets that outlived their bundle and that nothing else holds, except those marked to stay.
    static void UnloadUnusedAssets();
    // Unloads every bundle; for tests and restarts.
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    bool IsStreamedSceneAssetBundle() const { return isScene; }
    // Asset names as stored, in table order.
    std::vector<std::string> GetAllAssetNames() const;
    // Scene names of a scene bundle: the file names of its scene assets without extension.
    std::vector<std::string> GetAllScenePaths() const;
    // Matches the stored name or its file name, ignoring case.
    bool Contains(std::string_view name) const;

    // The asset of that name, decoded on first use; null when missing or undecodable.
    Asset* LoadAsset(std::string_view name);
    template <class T> T* LoadAsset(std::string_view name) { return dynamic_cast<T*>(LoadAsset(name)); }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name);
    // The asset and the sub-assets stored with it (sprites of a sheet, clips of a clip set).
    std::vector<Asset*> LoadAssetWithSubAssets(std::string_view name);
    std::vector<Asset*> LoadAllAssets();
    // Every asset with its sub-assets, in table order, decoded in a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync();
    // The raw bytes of a stored asset (scene sources, for the scene loader).
    std::vector<std::uint8_t> ReadEntry(std::string_view name) const;

    // Closes the bundle; with `unloadAllLoadedObjects` the assets loaded from it are destroyed, else they
    // stay alive on their own.
    void Unload(bool unloadAllLoadedObjects);

    AssetBundle();
    ~AssetBundle() override;

private:
    struct Entry {
        std::string name;
        std::string type;
        nlohmann::json meta;
        bool decoded = false;
        std::vector<std::shared_ptr<Asset>> assets; // main asset first
    };

    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<ZipArchive> archive);
    static std::unique_ptr<ZipArchive> OpenArchive(std::string_view path);
    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    void Decode(Entry& entry);

    std::unique_ptr<ZipArchive> archive;
    std::vector<Entry> entries;
    bool isScene = false;

    static inline std::vector<std::shared_ptr<AssetBundle>> loaded;
    static inline std::vector<std::shared_ptr<Asset>> released; // assets outliving their bundle
    friend class AssetBundleCreateRequest;
    static inline std::map<std::string, std::weak_ptr<AssetBundleCreateRequest>, std::less<>> opening;
};

} // namespace Engine
