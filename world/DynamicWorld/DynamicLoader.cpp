/*
 * Streams world chunks in and out as a follow target crosses chunk borders. SetFollowTarget runs
 * PreLoad, which queues the surrounding chunks; Update then finishes the load in flight, starts
 * the next and, once preloading is over, watches for a new centre chunk. A name sits in
 * loadedLoaders from the start of its load, but in chunkObjects only once its clone is in the
 * scene. Chunks that are dropped move to the LRU cache, from which LoadChunk takes them back
 * without a new load.
 */
#include "world/DynamicWorld/DynamicLoader.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LightmapSettings.h"
#include "foundation/EngineUtils.h"
#include "foundation/GameRoot.h"
#include "foundation/SceneGraph.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameQualitySettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace BrixFramework::DynamicWorld {

namespace {

constexpr std::string_view kParentName = "WorldChunksParent";

// Chunk indices differ by more than one step; 64-bit so that the far "no centre" index cannot overflow.
bool FarApart(int a, int b) {
    // With one index at NoChunk (2147483646) and the other at -5, an int subtraction would
    // overflow.
    return std::abs(static_cast<int64_t>(a) - static_cast<int64_t>(b)) > 1;
}

} // namespace

void DynamicLoader::SetChunkSize(float x, float z) {
    chunkWidthX = x;
    chunkLengthZ = z;
}

DynamicLoader* DynamicLoader::GetDynamicLoader() {
    if (!_instance) {
        Engine::Component* game = Quern::GameRoot::Get();
        if (game == nullptr) {
            return nullptr;
        }
        _instance = &game->GetGameObject().AddComponent<DynamicLoader>();
    }
    // Enabling revives a loader that StopDynamicLoader switched off, but loads nothing by itself:
    // Update stays idle until PreLoad has set the state.
    _instance->SetEnabled(true);
    return _instance.Get();
}

void DynamicLoader::StopDynamicLoader(bool keepCache) {
    if (DynamicLoader* loader = _instance.Get()) {
        loader->ReleaseAllChunks(keepCache);
        loader->SetEnabled(false);
    }
}

void DynamicLoader::DestroyDynamicLoader() {
    if (DynamicLoader* loader = _instance.Get()) {
        loader->ReleaseAllChunks(false);
        EngineUtils::Destroy(loader);
        _instance = nullptr;
    }
}

std::string DynamicLoader::ChunkName(int x, int z) {
    return std::string(ChunkPrefix) + "/_worldchunk" + std::to_string(x) + "_" + std::to_string(z) +
           std::string(TemplateExtension);
}

int DynamicLoader::ChunkIndex(float position, float size) {
    // Positions past the integer range (and not-a-number) stay at the range's ends rather than overflow.
    constexpr double low = std::numeric_limits<int>::min();
    // One below the largest int, because 1 is added after the clamp. For an ordinary position of
    // 75 and size 70, 1.07 truncates to 1 and the index is 2.
    constexpr double high = std::numeric_limits<int>::max() - 1.0;
    const double cells = std::trunc(static_cast<double>(position) / static_cast<double>(size));
    return static_cast<int>(cells > low ? std::min(cells, high) : low) + 1;
}

Engine::GameObject* DynamicLoader::ChunkObject(const std::string& name) const {
    auto it = chunkObjects.find(name);
    return it != chunkObjects.end() ? it->second.Get() : nullptr;
}

Engine::GameObject* DynamicLoader::CachedObject(const std::string& name) const {
    const std::vector<std::string> keys = ChunkLRUCache.Keys();
    // The position found among the keys is used on the values, so both lists must come in the same
    // order.
    const auto it = std::find(keys.begin(), keys.end(), name);
    return it != keys.end() ? ChunkLRUCache.Values()[it - keys.begin()].gameObject.Get() : nullptr;
}

void DynamicLoader::Awake() {
    // The callbacks handle a pair entering the cache, coming back out, and being discarded. The
    // first two test the object because it may have been destroyed in the meantime.
    ChunkLRUCache.SetOperation(
        [](LoaderObjectPair& pair) {
            if (pair.gameObject) {
                pair.gameObject->SetActive(false);
                Engine::Log::Info("world chunk cached: " + pair.loader->Url);
            }
        },
        [this](LoaderObjectPair& pair) {
            if (pair.gameObject) {
                pair.gameObject->SetActive(true);
                Engine::Log::Info("world chunk from cache: " + pair.loader->Url);
            }
            TriggeOptNodesCheck();
        },
        [](LoaderObjectPair& pair) { DestroyPair(pair); });
    if (Engine::Component* game = Quern::GameRoot::Get()) {
        worldChunksParent = &Quern::SceneGraph::ChildByName(game->GetTransform(), kParentName);
    } else {
        Engine::GameObject& parent = Engine::GameObject::Create(kParentName);
        parent.GetTransform().SetParent(&GetTransform(), false);
        worldChunksParent = &parent.GetTransform();
    }
    UpdateValidChunkPathes();
}

void DynamicLoader::Update() {
    if (curState == LoaderState::Loaded) {
        ProcessLoadingQueue();
        CountChunksToLoad();
    } else if (curState == LoaderState::PreLoading) {
        // The target's movement is not followed while preloading, so the queue that
        // getPreloadingRatio measures only shrinks.
        ProcessLoadingQueue();
    }
}

void DynamicLoader::OnDestroy() {
    ReleaseAllChunks(false);
    if (Engine::Transform* parent = worldChunksParent.Get()) {
        // Counting down keeps the remaining indices valid even if a child leaves the parent at
        // once.
        for (int i = parent->ChildCount() - 1; i >= 0; --i) {
            EngineUtils::Destroy(&parent->GetChild(i).GetGameObject());
        }
    }
}

void DynamicLoader::SquaresTraverse(int cx, int cz, int tx, int tz, ChunkOperation op) {
    Engine::Transform* target = followTarget.Get();
    if (target == nullptr) {
        return;
    }
    // The 2 x 2 block on the target's side comes first, so its chunks load ahead of the other
    // five. The column and row opposite follow; they share a corner, which is visited twice, so an
    // operation must tolerate a repeat.
    SquaresTraverseNear4(cx, cz, tx, tz, op);
    const Engine::Vector3 pos = target->Position();
    const int dirX = pos.x - (static_cast<float>(cx) - 0.5f) * chunkWidthX > 0 ? 1 : -1;
    const int dirZ = pos.z - (static_cast<float>(cz) - 0.5f) * chunkLengthZ > 0 ? 1 : -1;
    const int farX = cx - dirX;
    const int farZ = cz - dirZ;
    for (int i = -1; i <= 1; ++i) {
        (this->*op)(farX, cz + i, tx, tz);
        (this->*op)(cx + i, farZ, tx, tz);
    }
}

void DynamicLoader::SquaresTraverseNear4(int cx, int cz, int tx, int tz, ChunkOperation op) {
    Engine::Transform* target = followTarget.Get();
    if (target == nullptr) {
        return;
    }
    const Engine::Vector3 pos = target->Position();
    // The middle of chunk c lies at (c - 0.5) x size; a target exactly there takes the lower side.
    const int dirX = pos.x - (static_cast<float>(cx) - 0.5f) * chunkWidthX > 0 ? 1 : -1;
    // At size 70 the middle of chunk 2 is 105, so a target at 120 picks chunks 2 and 3, and one at
    // 100 picks 1 and 2.
    const int dirZ = pos.z - (static_cast<float>(cz) - 0.5f) * chunkLengthZ > 0 ? 1 : -1;
    for (int z = std::min(0, dirZ); z <= std::max(0, dirZ); ++z) {
        for (int x = std::min(0, dirX); x <= std::max(0, dirX); ++x) {
            (this->*op)(cx + x, cz + z, tx, tz);
        }
    }
}

void DynamicLoader::CountChunksToLoad() {
    Engine::Transform* target = followTarget.Get();
    if (target == nullptr) {
        return;
    }
    const Engine::Vector3 pos = target->Position();
    const int tx = ChunkIndex(pos.x, chunkWidthX);
    const int tz = ChunkIndex(pos.z, chunkLengthZ);
    // Nothing happens until the target enters another chunk. After a release both indices are
    // NoChunk, so the first position counts as new.
    if (tx == currentChunkX && tz == currentChunkZ) {
        return;
    }
    // The old ring is walked first, dropping what is out of reach. Moving from (2, 2) to (3, 2)
    // drops column 1, keeps 2 and 3, and then adds column 4.
    SquaresTraverse(currentChunkX, currentChunkZ, tx, tz, removeChunkOperation);
    SquaresTraverse(tx, tz, tx, tz, addChunkOperation);
    currentChunkX = tx;
    currentChunkZ = tz;
}

void DynamicLoader::RemoveChunk(int x, int z, int tx, int tz) {
    if (FarApart(x, tx) || FarApart(z, tz)) {
        (this->*removeChunkWitoutCheckOperation)(x, z, tx, tz);
    }
}

void DynamicLoader::ExecRemoveChunk(int x, int z, int /*tx*/, int /*tz*/) {
    const std::string name = ChunkName(x, z);
    // A chunk in flight is found too, since its loader is stored when loading starts.
    if (loadedLoaders.contains(name) || chunkObjects.contains(name) ||
        std::find(loadingQueue.begin(), loadingQueue.end(), name) != loadingQueue.end()) {
        UnloadChunk(name);
    }
}

void DynamicLoader::UnloadChunk(const std::string& name) {
    // A queued chunk has no loader yet, so leaving the queue is all it needs.
    if (auto queued = std::find(loadingQueue.begin(), loadingQueue.end(), name);
        queued != loadingQueue.end()) {
        loadingQueue.erase(queued);
        return;
    }
    if (asyncLoadOp && name == asyncLoadName) {
        // A running load is not cancelled; ProcessLoadingQueue sees the flag on completion and
        // puts the result in the cache.
        isRemovedWhenLoading = true;
        return;
    }
    if (auto present = chunkObjects.find(name); present != chunkObjects.end()) {
        // The pair copies the object and the loader before their map entries are erased, so the
        // cache keeps both.
        LoaderObjectPair pair{present->second, loadedLoaders[name]};
        chunkObjects.erase(present);
        ChunkLRUCache.Set(name, std::move(pair));
    }
    loadedLoaders.erase(name);
}

void DynamicLoader::AddChunk(int x, int z, int /*tx*/, int /*tz*/) {
    const std::string name = ChunkName(x, z);
    // The target came back before the load ended: clearing the flag lets the clone enter the scene
    // as usual.
    if (asyncLoadOp && name == asyncLoadName && isRemovedWhenLoading) {
        isRemovedWhenLoading = false;
        return;
    }
    // Names without a listed asset are gaps in the world and are passed over without an attempt to
    // load.
    if (!loadedLoaders.contains(name) && validChunkPathes.contains(name)) {
        LoadChunk(name);
    }
}

void DynamicLoader::LoadChunk(const std::string& name) {
    // The cache is tried before the loading slot, so a cached chunk returns even while another
    // load is running.
    if (std::optional<LoaderObjectPair> cached = ChunkLRUCache.TryGet(name)) {
        if (cached->gameObject) {
            chunkObjects[name] = cached->gameObject;
            loadedLoaders[name] = cached->loader;
            return;
        }
        // Destroyed while cached, by someone else: load it afresh.
        Quern::LoaderFactory::ReleaseLoader(cached->loader, false);
    }
    if (asyncLoadOp) {
        if (std::find(loadingQueue.begin(), loadingQueue.end(), name) == loadingQueue.end()) {
            loadingQueue.push_back(name);
        }
        return;
    }
    Engine::Log::Info("world chunk loading: " + name);
    asyncLoadOp = Quern::LoaderFactory::LoadObject(name, Quern::LoaderMode::Async);
    // Storing the loader now makes AddChunk ignore this name while it is in flight.
    loadedLoaders[name] = asyncLoadOp;
    asyncLoadName = name;
}

void DynamicLoader::ProcessLoadingQueue() {
    if (!asyncLoadOp || !asyncLoadOp->IsCompleted) {
        return;
    }
    Engine::GameObject* clone = asyncLoadOp->GetClone(worldChunksParent.Get());
    // The failed name must leave loadedLoaders, or AddChunk would take it for loaded.
    if (clone == nullptr) {
        // A chunk listed but without a template: drop it and go on with the queue.
        Engine::Log::Error("world chunk failed to load: " + asyncLoadName);
        Quern::LoaderFactory::ReleaseLoader(asyncLoadOp, false);
        loadedLoaders.erase(asyncLoadName);
        isRemovedWhenLoading = false;
    } else if (isRemovedWhenLoading) {
        Engine::Log::Info("world chunk loaded: " + asyncLoadName);
        ChunkLRUCache.Set(asyncLoadName, LoaderObjectPair{clone, asyncLoadOp});
        loadedLoaders.erase(asyncLoadName);
        isRemovedWhenLoading = false;
    } else {
        Engine::Log::Info("world chunk loaded: " + asyncLoadName);
        chunkObjects[asyncLoadName] = clone;
        TriggeOptNodesCheck();
    }
    // The slot is emptied before the next name is loaded; otherwise LoadChunk would only queue
    // that name again.
    asyncLoadOp.reset();
    asyncLoadName.clear();
    if (!loadingQueue.empty()) {
        // Copied because pop_front destroys the string in the list.
        const std::string next = loadingQueue.front();
        loadingQueue.pop_front();
        LoadChunk(next);
        return;
    }
    // The check comes after the state change because TriggeOptNodesCheck does nothing while
    // preloading.
    if (curState == LoaderState::PreLoading) {
        curState = LoaderState::Loaded;
        TriggeOptNodesCheck();
    }
}

void DynamicLoader::PreLoad() {
    CountChunksToLoad();
    // With nine valid chunks and nothing loaded, one load starts and eight names queue. Three are
    // missing from the default target of 3, so the count is 3, plus 1 for the load in flight: 4.
    const int queued = static_cast<int>(loadingQueue.size());
    const int missing = std::max(0, PreLoadingChunkNumTarget - static_cast<int>(chunkObjects.size()));
    preLoadingChunkNum = std::min(queued, missing);
    preLoadingQueueNum = queued;
    if (preLoadingChunkNum != 0 && asyncLoadOp) {
        ++preLoadingChunkNum;
    }
    // With an empty queue the state is Loaded at once, even if a single load is still running;
    // Update completes it.
    curState = preLoadingChunkNum >= 1 ? LoaderState::PreLoading : LoaderState::Loaded;
}

float DynamicLoader::getPreloadingRatio() const {
    if (curState != LoaderState::PreLoading || !asyncLoadOp || preLoadingChunkNum <= 0) {
        return 1;
    }
    // Counts names that have left the queue. From 8 queued and a count of 4, one departure gives
    // 0.25 and four give 1, although preloading lasts until the queue is empty.
    const float done = static_cast<float>(preLoadingQueueNum - static_cast<int>(loadingQueue.size()));
    return std::min(done / static_cast<float>(preLoadingChunkNum), 1.0f);
}

void DynamicLoader::SetFollowTarget(Engine::Transform* target) {
    // A null target stops the tracking but leaves the present chunks in the scene.
    followTarget = target;
    if (target != nullptr) {
        PreLoad();
    }
}

void DynamicLoader::ReleaseAllChunks(bool keepCache) {
    curState = LoaderState::UnLoading;
    loadingQueue.clear();
    // The four chunks nearest the target, as many as the cache holds, move there before the loop
    // below releases the rest. This walk needs followTarget, which is why that is cleared last.
    if (keepCache) {
        SquaresTraverseNear4(currentChunkX, currentChunkZ, currentChunkX, currentChunkZ,
                             removeChunkWitoutCheckOperation);
    }
    // Covers the load in flight as well. Cached pairs have already left this map, so their loaders
    // are not released here.
    for (auto& [name, loader] : loadedLoaders) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        if (auto present = chunkObjects.find(name); present != chunkObjects.end()) {
            EngineUtils::Destroy(present->second.Get());
            chunkObjects.erase(present);
        }
        Engine::Log::Info("world chunk released: " + name);
    }
    loadedLoaders.clear();
    if (!keepCache) {
        ChunkLRUCache.ClearCache();
    }
    currentChunkX = NoChunk;
    currentChunkZ = NoChunk;
    chunkObjects.clear();
    asyncLoadOp.reset();
    isRemovedWhenLoading = false;
    asyncLoadName.clear();
    // Empties the shared lightmap list whole, even when keepCache spares some chunks.
    Engine::LightmapSettings::lightmaps.clear();
    curState = LoaderState::Unloaded;
    followTarget = nullptr;
}

void DynamicLoader::TriggeOptNodesCheck() const {
    if (curState == LoaderState::Loaded) {
        GameQualitySettings::CheckEnableSceneOptNodes();
    }
}

void DynamicLoader::UpdateValidChunkPathes() {
    if (LuaEngine::GameConst::IsLoadFromBundle()) {
        Quern::LoaderFactory::TraverseLocalFilesTxt(
            [this](const std::string& line) { AddValidChunkPath(line); });
        return;
    }
    std::error_code ec;
    // The error_code overloads make a missing folder leave the set empty instead of throwing.
    const std::filesystem::path folder = std::filesystem::absolute(DevelopmentChunkFolder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        return;
    }
    // Names must match ChunkName exactly, hence the lower case:
    // "Assets/BundleResources/Scenes/Worlds/Chunks/_WorldChunk1_2.prefab" becomes
    // "scenes/worlds/chunks/_worldchunk1_2.prefab".
    constexpr std::string_view cut = "Assets/BundleResources/";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string path = entry.path().generic_string();
        if (!entry.is_regular_file(ec) || !path.ends_with(TemplateExtension)) {
            continue;
        }
        // The path below the resource folder, without the extension, lower-cased, then the extension again.
        std::string relative = path.substr(path.rfind(cut) + cut.size());
        relative.resize(relative.size() - TemplateExtension.size());
        validChunkPathes.insert(Engine::AsciiCase::Lower(relative) + std::string(TemplateExtension));
    }
}

void DynamicLoader::AddValidChunkPath(std::string_view line) {
    // A line such as "scenes/worlds/chunks/_worldchunk1_2.prefab.q" is stored without its ".q".
    // Case is not changed here, so the list must already be lower case.
    const std::string suffix = std::string(TemplateExtension) + std::string(BundleExtension);
    if (line.starts_with(ChunkPrefix) && line.ends_with(suffix)) {
        validChunkPathes.emplace(line.substr(0, line.rfind(BundleExtension)));
    }
}

void DynamicLoader::DestroyPair(LoaderObjectPair& pair) {
    if (pair.gameObject) {
        Engine::Log::Info("world chunk discarded: " + pair.loader->Url);
    }
    EngineUtils::Destroy(pair.gameObject.Get());
    // The loader is released even when the object is already gone.
    Quern::LoaderFactory::ReleaseLoader(pair.loader, false);
}

} // namespace BrixFramework::DynamicWorld
