#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/LRUCache.h"
#include "foundation/loaders/LoaderObject.h"
#include "world/DynamicWorld/LoaderObjectPair.h"
#include "world/DynamicWorld/LoaderState.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace BrixFramework::DynamicWorld {

// Keeps the 3 x 3 world chunks around a follow target in the scene: one asynchronous load at a time,
// the others queued first in first out; chunks that leave the ring wait inactive in a small cache.
class DynamicLoader : public Engine::Behaviour {
public:
    // (chunkX, chunkZ, targetX, targetZ), one per chunk of a ring walk.
    using ChunkOperation = void (DynamicLoader::*)(int, int, int, int);

    static constexpr std::string_view ChunkPrefix = "scenes/worlds/chunks";
    static constexpr std::string_view TemplateExtension = ".prefab";
    static constexpr std::string_view BundleExtension = ".q";
    // Development assets, relative to the working folder.
    static constexpr std::string_view DevelopmentChunkFolder = "Assets/BundleResources/Scenes/Worlds/Chunks";
    static constexpr int NoChunk = 2147483646;
    static constexpr int CacheCapacity = 4;

    static inline float chunkWidthX = 70;
    static inline float chunkLengthZ = 70;
    static inline int PreLoadingChunkNumTarget = 3;

    std::string_view TypeName() const override { return "DynamicLoader"; }

    static void SetChunkSize(float x, float z);
    // The one loader, added to the game root when missing, and enabled. Null without a game root.
    static DynamicLoader* GetDynamicLoader();
    // The loader when there is one; never adds it.
    static DynamicLoader* Current() { return _instance.Get(); }
    static void StopDynamicLoader(bool keepCache);
    static void DestroyDynamicLoader();

    void PreLoad();
    float getPreloadingRatio() const;
    void SetFollowTarget(Engine::Transform* target);
    Engine::Transform* FollowTarget() const { return followTarget.Get(); }
    void ReleaseAllChunks(bool keepCache);

    // The chunk name of two indices: "scenes/worlds/chunks/_worldchunk{x}_{z}.prefab".
    static std::string ChunkName(int x, int z);
    // Chunk index of a world coordinate along one axis: truncated toward zero, plus 1.
    static int ChunkIndex(float position, float size);

    LoaderState CurState() const { return curState; }
    int PreLoadingChunkNum() const { return preLoadingChunkNum; }
    int PreLoadingQueueNum() const { return preLoadingQueueNum; }
    int CurrentChunkX() const { return currentChunkX; }
    int CurrentChunkZ() const { return currentChunkZ; }
    const std::string& InFlightName() const { return asyncLoadName; }
    const std::list<std::string>& LoadingQueue() const { return loadingQueue; }
    const std::unordered_set<std::string>& ValidChunks() const { return validChunkPathes; }
    // The chunk object present in the scene under a name; null when none.
    Engine::GameObject* ChunkObject(const std::string& name) const;
    bool HasLoader(const std::string& name) const { return loadedLoaders.contains(name); }
    // Names in the cache, most recently cached first.
    std::vector<std::string> CachedChunks() const { return ChunkLRUCache.Keys(); }
    // The object the cache holds under a name; null when none.
    Engine::GameObject* CachedObject(const std::string& name) const;
    Engine::Transform* WorldChunksParent() const { return worldChunksParent.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SquaresTraverse(int cx, int cz, int tx, int tz, ChunkOperation op);
    void SquaresTraverseNear4(int cx, int cz, int tx, int tz, ChunkOperation op);
    void CountChunksToLoad();
    void RemoveChunk(int x, int z, int tx, int tz);
    void ExecRemoveChunk(int x, int z, int tx, int tz);
    void AddChunk(int x, int z, int tx, int tz);
    void UnloadChunk(const std::string& name);
    void LoadChunk(const std::string& name);
    void ProcessLoadingQueue();
    void TriggeOptNodesCheck() const;
    void UpdateValidChunkPathes();
    void AddValidChunkPath(std::string_view line);
    static void DestroyPair(LoaderObjectPair& pair);

    static inline Engine::Ref<DynamicLoader> _instance;

    LoaderState curState = LoaderState::Unloaded;
    int preLoadingChunkNum = 0;
    int preLoadingQueueNum = 0;
    Engine::Ref<Engine::Transform> followTarget;
    int currentChunkX = NoChunk;
    int currentChunkZ = NoChunk;
    std::unordered_map<std::string, std::shared_ptr<Quern::LoaderObject>> loadedLoaders;
    std::unordered_map<std::string, Engine::Ref<Engine::GameObject>> chunkObjects;
    std::shared_ptr<Quern::LoaderObject> asyncLoadOp;
    std::string asyncLoadName;
    bool isRemovedWhenLoading = false;
    std::list<std::string> loadingQueue;
    ChunkOperation addChunkOperation = &DynamicLoader::AddChunk;
    ChunkOperation removeChunkOperation = &DynamicLoader::RemoveChunk;
    ChunkOperation removeChunkWitoutCheckOperation = &DynamicLoader::ExecRemoveChunk;
    std::unordered_set<std::string> validChunkPathes;
    LRUCache<std::string, LoaderObjectPair> ChunkLRUCache{CacheCapacity};
    Engine::Ref<Engine::Transform> worldChunksParent;
};

} // namespace BrixFramework::DynamicWorld
