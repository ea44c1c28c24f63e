#pragma once

#include "engine/core/AsciiCase.h"
#include "engine/core/Time.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/loaders/LoaderPair.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {
class Renderer;
}

namespace Quern {

class LoaderAnimClip;
class LoaderAsset;
class LoaderAtlas;
class LoaderBytes;
class LoaderFile;
class LoaderMaterial;
class LoaderObject;
class LoaderScene;
class LoaderShader;
class LoaderTexture;

// The pool of loaders: one loader per kind and lower-cased url (one per mode while an asynchronous load
// runs), shared by reference count and disposed by the collection after its last release.
class LoaderFactory : public std::enable_shared_from_this<LoaderFactory> {
public:
    using UrlMap = std::map<std::string, LoaderPair, std::less<>>;

    static LoaderFactory& Instance();
    static std::shared_ptr<LoaderFactory> SharedInstance();

    template <class T>
    std::shared_ptr<T> GetLoader(std::string_view inurl, LoaderDelgate callback, LoaderMode mode,
                                 bool canDispose);

    static std::shared_ptr<LoaderBytes> LoadBytes(std::string_view url, LoaderMode mode,
                                                  LoaderDelgate callback = {});
    static std::shared_ptr<LoaderAsset> LoadAsset(std::string_view url, LoaderMode mode,
                                                  LoaderDelgate callback = {});
    static std::shared_ptr<LoaderFile> LoadFile(std::string_view url, LoaderMode mode,
                                                LoaderDelgate callback = {});
    static std::shared_ptr<LoaderObject> LoadObject(std::string_view url, LoaderMode mode,
                                                    LoaderDelgate callback = {});
    static std::shared_ptr<LoaderScene> LoadScene(std::string_view url, LoaderMode mode,
                                                  LoaderDelgate callback = {});
    static std::shared_ptr<LoaderShader> LoadShader(std::string_view url, LoaderMode mode,
                                                    LoaderDelgate callback = {});
    static std::shared_ptr<LoaderTexture> LoadTexture(std::string_view url, LoaderMode mode,
                                                      LoaderDelgate callback = {});
    static std::shared_ptr<LoaderMaterial> LoadMaterial(std::string_view url, LoaderMode mode,
                                                        LoaderDelgate callback = {});
    static std::shared_ptr<LoaderFile> LoadSprite(std::string_view url, LoaderMode mode,
                                                  LoaderDelgate callback = {});
    static std::shared_ptr<LoaderFile> LoadAudio(std::string_view url, LoaderMode mode,
                                                 LoaderDelgate callback = {});
    static std::shared_ptr<LoaderFile> LoadFont(std::string_view url, LoaderMode mode,
                                                LoaderDelgate callback = {});
    static std::shared_ptr<LoaderAtlas> LoadAtlas(std::string_view url, LoaderMode mode,
                                                  LoaderDelgate callback = {});
    static std::shared_ptr<LoaderAnimClip> LoadAnimClip(std::string_view url, LoaderMode mode,
                                                        LoaderDelgate callback = {});

    static void ReleaseLoader(const std::shared_ptr<LoaderBase>& loader, bool gcNow);
    static void CacheReleaseLoader(const std::shared_ptr<LoaderBase>& loader, bool gcNow);
    static void RemoveFromPool(LoaderBase& loader);
    static void SetForceSyncLoad(bool forceSync) { globalForceSync = forceSync; }
    static void SetBundleForceSyncLoad(bool forceSync);
    // Gives each shared material of the renderer that has a shader the engine's shader of the same name;
    // a material keeps its shader when the engine finds none. Nothing for none.
    static void RefreshMaterialsShaders(Engine::Renderer* renderer);

    void Update() { CheckGcCollect(); }
    void CheckGcCollect();
    void DoGarbageCollect() { DoGarbageCollectHelper(10); }
    static float GcIntervalTime();
    static float LastGcTime() { return lastGcTime; }
    static void SetLastGcTime(float value) { lastGcTime = value; }
    UrlMap& GetTypeDict(std::type_index type) { return loadersPool[type]; }
    template <class T> int GetCount() { return static_cast<int>(GetTypeDict(typeid(T)).size()); }
    void OnDestroy();

    // Scene helpers for a loading screen.
    static std::shared_ptr<LoaderScene> LoadingStart(std::string_view scenePath);
    static void SetActiveScene(std::string_view scenePath);
    static float GetSceneLoadRate();
    static void UnloadSceneAsync(const std::shared_ptr<LoaderScene>& ls, std::function<void()> callback);

    // A plain GET for scripts: func(false, "") on a failure or a status other than 200, else func(true, body)
    // with the body's backslash escapes (\n, \t, \uXXXX, ...) turned into the characters they stand for.
    static void LoadInfoByWebRequest(std::string_view url,
                                     std::function<void(bool, const std::string&)> func);
    // The escapes of LoadInfoByWebRequest; text with an invalid escape comes back unchanged.
    static std::string UnescapeText(std::string_view text);

    // The lines of "cur_files_info.txt", read once.
    static const std::vector<std::string>& LoadLocalFiles(bool forceReload);
    static void TraverseLocalFilesTxt(const std::function<void(const std::string&)>& delegateFunc);
    // (scene name, path without the bundle extension) pairs listed in "patch_info".
    static std::vector<std::pair<std::string, std::string>> GetSceneFile();

    // A fresh factory, and fresh state in everything behind it: bundles, index files, resource paths.
    static void ResetForTests();

    bool IsLoadAssetBundle = true;
    std::map<std::shared_ptr<LoaderBase>, float> UnUsesLoaders;
    std::shared_ptr<LoaderScene> loader;
    static inline std::string ScenePath;
    static constexpr float LoaderDisposeTime = 0.0f;

    LoaderFactory();

private:
    void DoGarbageCollectHelper(int n);

    std::map<std::type_index, UrlMap> loadersPool;
    std::map<std::string, std::shared_ptr<LoaderBase>, std::less<>> loaderCache;

    static inline float lastGcTime = -1;
    static inline bool globalForceSync = false;
    static inline std::vector<std::string> _bundleFiles;
    static inline bool bundleFilesRead = false;
    static inline std::shared_ptr<LoaderFactory> inst;
};

template <class T>
std::shared_ptr<T> LoaderFactory::GetLoader(std::string_view inurl, LoaderDelgate callback, LoaderMode mode,
                                            bool canDispose) {
    const std::string url = Engine::AsciiCase::Lower(inurl);
    UrlMap& urls = GetTypeDict(typeid(T));
    std::shared_ptr<LoaderBase> found;
    auto pair = urls.find(url);
    if (pair != urls.end()) {
        if (pair->second.syncLoader) {
            found = pair->second.syncLoader;
        } else if (const auto& async = pair->second.asyncLoader;
                   async && ((!globalForceSync && mode == LoaderMode::Async) || async->IsCompleted)) {
            found = async;
        }
    }
    const bool isNew = !found;
    if (isNew) {
        auto created = std::make_shared<T>();
        created->Init(shared_from_this(), url, globalForceSync ? LoaderMode::Sync : mode);
        if (pair != urls.end()) {
            pair->second.Add(created);
        } else {
            urls[url].Add(created);
        }
        std::weak_ptr<LoaderBase> weak = created;
        created->DisposeEvent.Add([weak] {
            if (auto l = weak.lock()) {
                RemoveFromPool(*l);
            }
        });
        found = created;
    }
    found->LastUsedTime = Engine::Time::TimeSinceStart();
    found->Acitve();
    found->IsForceNew = !canDispose;
    found->AddCallback(std::move(callback));
    if (isNew) {
        found->Load();
    }
    return std::static_pointer_cast<T>(found);
}

} // namespace Quern
