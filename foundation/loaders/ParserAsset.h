/*
 * Callers get a parser from Create, poll IsFinished, then read Bundle, where null means the file
 * did not open, and give up their share with Dispose. The cache is static and has no lock, so
 * parsers have to be used from one thread.
 */
#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/core/Ref.h"
#include "foundation/loaders/LoaderMode.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Quern {

// Opens one bundle file and shares it, by relative path, through a reference-counted cache.
class ParserAsset : public std::enable_shared_from_this<ParserAsset> {
public:
    struct BundleItem {
        // Number of parsers sharing the entry; the bundle is closed when it reaches 0.
        int refCount = 1;
        std::string path;
        // Lower case, so paths differing only in letter case count as the same file.
        std::string fullPathLower;
        // Empty while an asynchronous open is running.
        Engine::Ref<Engine::AssetBundle> bundle;
        std::shared_ptr<Engine::AssetBundleCreateRequest> bundleReq;
    };

    static std::shared_ptr<ParserAsset> Create(std::string_view relativePath, LoaderMode mode);
    ParserAsset(std::string_view relativePath, LoaderMode mode);

    bool IsFinished() const { return isFinished; }
    float Progress() const;
    Engine::AssetBundle* Bundle() const { return bundle.Get(); }
    LoaderMode Mode() const { return effectiveMode; }
    const std::string& FullPath() const { return bundleFullPath; }

    static std::string GetResourceFullPath(std::string_view relativePath, LoaderMode mode);
    void UnloadBundle();
    void ReloadBundle();
    void Dispose();

    static inline bool ForceSyncMode = false;
    static const std::map<std::string, BundleItem, std::less<>>& Cache() { return bundleCache; }
    static void ResetForTests();

private:
    void Start(LoaderMode requested);
    void Finish(Engine::AssetBundle* result);
    void WaitFor(std::shared_ptr<Engine::AssetBundleCreateRequest> request);

    LoaderMode effectiveMode;
    std::string bundlePath;
    std::string bundleFullPath;
    // Set only in the parser that started the asynchronous open, not in those that joined it.
    std::shared_ptr<Engine::AssetBundleCreateRequest> CreateRequest;
    // Tells Finish to release a bundle that arrives after disposal.
    bool isDisposed = false;
    float loadStartTime = 0;
    bool isFinished = false;
    Engine::Ref<Engine::AssetBundle> bundle;

    static inline std::map<std::string, BundleItem, std::less<>> bundleCache;
};

} // namespace Quern
