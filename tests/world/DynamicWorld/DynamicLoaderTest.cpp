/*
 * Checks how world chunks are streamed in and out around a followed target. The loader keeps a
 * ring of three by three chunks round the target's chunk, works off a queue with one load in
 * flight at a time, and parks chunks that leave the ring in a small cache. Setting a target starts
 * a preload, which takes the state from Unloaded through PreLoading to Loaded; stopping returns it
 * to Unloaded. Tests complete loads step by step with NextLoad or all together with LoadAll, and
 * read from the captured log which loads were started and in what order.
 */
#include "engine/render/LightmapSettings.h"
#include "world/WorldFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using BrixFramework::DynamicWorld::LoaderState;

class DynamicLoaderTest : public WorldFixture {
protected:
    DynamicLoader& Loader() {
        // The getter creates the loader when there is none and enables a stopped one again, so
        // calling it has effects; tests fetch it once and keep the reference.
        DynamicLoader* loader = DynamicLoader::GetDynamicLoader();
        EXPECT_NE(loader, nullptr);
        return *loader;
    }
    // Places the target and hands it to the loader, which preloads at once.
    void Follow(DynamicLoader& loader, float x, float z) {
        target->SetPosition({x, 0, z});
        loader.SetFollowTarget(target);
    }
    // All three conditions are needed. A chunk in flight already has a loader entry but no object
    // yet, and a cached one keeps an inactive object but has lost its entry.
    bool Present(DynamicLoader& loader, int x, int z) {
        Engine::GameObject* go = loader.ChunkObject(Chunk(x, z));
        return go != nullptr && go->ActiveSelf() && loader.HasLoader(Chunk(x, z));
    }
};

TEST(DynamicLoaderIndex, TruncatesTowardZeroPlusOneAndNamesBothIndices) {
    using BrixFramework::DynamicWorld::DynamicLoader;
    // The index is position / 70, truncated, plus 1. Truncation sends -69.9 as well as 69.9 to 0,
    // so chunk 1 spans both sides of the origin, while -140.5 becomes -2 + 1 = -1. Positions too
    // large for an int end at the limits instead of wrapping round.
    const struct {
        float position;
        int index;
    } cases[] = {{0, 1},
                 {69.9f, 1},
                 {-69.9f, 1},
                 {70, 2},
                 {-70, 0},
                 {139.99f, 2},
                 {140, 3},
                 {-140.5f, -1},
                 {1e30f, std::numeric_limits<int>::max()},
                 {-1e30f, std::numeric_limits<int>::min() + 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DynamicLoader::ChunkIndex(c.position, 70), c.index) << c.position;
    }
    // Names are lower case, and a negative index simply brings its minus sign along.
    EXPECT_EQ(DynamicLoader::ChunkName(-1, 12), "scenes/worlds/chunks/_worldchunk-1_12.prefab");
    EXPECT_EQ(DynamicLoader::ChunkName(2, 0), "scenes/worlds/chunks/_worldchunk2_0.prefab");
}

TEST_F(DynamicLoaderTest, LivesOnTheGameRootWithItsParentAndTheChunksOfTheFileList) {
    DynamicLoader& loader = Loader();
    EXPECT_EQ(&loader.GetGameObject(), &gameRoot->GetGameObject());
    EXPECT_EQ(DynamicLoader::GetDynamicLoader(), &loader) << "one instance";
    ASSERT_NE(loader.WorldChunksParent(), nullptr);
    EXPECT_EQ(loader.WorldChunksParent()->Parent(), &gameRoot->GetTransform());
    EXPECT_EQ(loader.WorldChunksParent()->GetGameObject().Name(), "WorldChunksParent");
    // 20 chunk bundles; the text file and the template outside the chunk folder are not chunks.
    EXPECT_EQ(loader.ValidChunks().size(), 20u);
    EXPECT_TRUE(loader.ValidChunks().contains(Chunk(0, 0)));
    EXPECT_TRUE(loader.ValidChunks().contains(Chunk(4, 3)));
    EXPECT_FALSE(loader.ValidChunks().contains("scenes/worlds/props/_worldchunk9_9.prefab"));
    EXPECT_EQ(loader.CurState(), LoaderState::Unloaded);
}

TEST_F(DynamicLoaderTest, PreloadWalksNearBlockFirstOneLoadAtATimeAndCountsFourOfNine) {
    DynamicLoader& loader = Loader();
    LogCapture log;
    // 100 / 70 truncates to 1, plus 1 is chunk 2, which covers 70 to 140 and has its middle at
    // 105. Being below that makes chunks 1 and 2 the near pair on both axes.
    Follow(loader, 100, 100); // centre (2, 2), on the low side of its middle in x and z
    EXPECT_EQ(loader.CurrentChunkX(), 2);
    EXPECT_EQ(loader.CurrentChunkZ(), 2);
    EXPECT_EQ(loader.InFlightName(), Chunk(1, 1));
    const std::list<std::string> queue{Chunk(2, 1), Chunk(1, 2), Chunk(2, 2), Chunk(3, 1),
                                       Chunk(1, 3), Chunk(3, 2), Chunk(2, 3), Chunk(3, 3)};
    EXPECT_EQ(loader.LoadingQueue(), queue) << "near block z outer x inner, then far column and row";
    EXPECT_EQ(loader.PreLoadingChunkNum(), 4);
    EXPECT_EQ(loader.PreLoadingQueueNum(), 8);
    EXPECT_EQ(loader.CurState(), LoaderState::PreLoading);
    EXPECT_FLOAT_EQ(loader.getPreloadingRatio(), 0);

    // Progress is measured against the four near chunks only, so it reaches 1 at the fourth load
    // and stays there. Seven of the nine loads are stepped through here, and the last two are left
    // to LoadAll.
    const float ratios[] = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1};
    for (float ratio : ratios) {
        NextLoad(loader);
        EXPECT_FLOAT_EQ(loader.getPreloadingRatio(), ratio);
        EXPECT_EQ(loader.CurState(), LoaderState::PreLoading) << "until the queue is worked off";
    }
    LoadAll(loader);
    EXPECT_EQ(loader.CurState(), LoaderState::Loaded);
    EXPECT_FLOAT_EQ(loader.getPreloadingRatio(), 1);
    // The first chunk went into flight at once and never showed in the queue read above, so it is
    // put in front.
    std::vector<std::string> order{Chunk(1, 1)};
    order.insert(order.end(), queue.begin(), queue.end());
    EXPECT_EQ(LoadsStarted(log), order) << "each chunk requested once, in queue order";
    for (int x = 1; x <= 3; ++x) {
        for (int z = 1; z <= 3; ++z) {
            EXPECT_TRUE(Present(loader, x, z)) << x << "_" << z;
        }
    }
    EXPECT_EQ(loader.ChunkObject(Chunk(1, 1))->GetTransform().Parent(), loader.WorldChunksParent());
    EXPECT_EQ(loader.ChunkObject(Chunk(1, 1))->Name(), "Chunk1_1(Clone)");
}

TEST_F(DynamicLoaderTest, SteppingOverAndStraightBackTakesOnlyTheLastCachedChunkFromTheCache) {
    DynamicLoader& loader = Loader();
    Follow(loader, 100, 100);
    LoadAll(loader);
    LogCapture log;
    // 150 / 70 truncates to 2, plus 1 is 3. The ring shifts from columns 1 to 3 to columns 2 to 4,
    // so one column leaves and one is needed.
    target->SetPosition({150, 0, 100}); // into chunk (3, 2)
    Frames(1);
    // The column left behind, most recent first: the far walk visits (1, 1), then (1, 3), then (1, 2).
    EXPECT_EQ(loader.CachedChunks(), (std::vector<std::string>{Chunk(1, 2), Chunk(1, 3), Chunk(1, 1)}));
    for (int z = 1; z <= 3; ++z) {
        EXPECT_FALSE(loader.HasLoader(Chunk(1, z)));
        ASSERT_NE(loader.CachedObject(Chunk(1, z)), nullptr);
        EXPECT_FALSE(loader.CachedObject(Chunk(1, z))->ActiveSelf());
    }
    LoadAll(loader);
    // Columns 2 and 3 are in both rings and must not be requested again.
    EXPECT_EQ(LoadsStarted(log), (std::vector<std::string>{Chunk(4, 1), Chunk(4, 2), Chunk(4, 3)}));

    // The cache has room for four. Three chunks are in it and three more arrive, so the two oldest
    // drop out before the returning column is looked up, and two of its three chunks have to be
    // loaded afresh.
    target->SetPosition({100, 0, 100});
    Frames(1);
    // The column x 4 went in first (evicting 1_1 and 1_3), then the add walk took 1_2 back.
    EXPECT_EQ(loader.CachedChunks(), (std::vector<std::string>{Chunk(4, 3), Chunk(4, 2), Chunk(4, 1)}));
    EXPECT_TRUE(Present(loader, 1, 2)) << "back from the cache, active, without a load";
    LoadAll(loader);
    EXPECT_EQ(LoadsStarted(log), (std::vector<std::string>{Chunk(1, 1), Chunk(1, 3)}));
    EXPECT_TRUE(Present(loader, 1, 1));
    EXPECT_TRUE(Present(loader, 1, 3));
}

TEST_F(DynamicLoaderTest, AChunkLeavingWhileInFlightLandsInTheCacheAndQueuedOnesNeverLoad) {
    DynamicLoader::PreLoadingChunkNumTarget = 0; // straight to Loaded, so the ring follows every frame
    DynamicLoader& loader = Loader();
    LogCapture log;
    Follow(loader, 100, 100);
    EXPECT_EQ(loader.CurState(), LoaderState::Loaded);
    // 220 / 70 truncates to 3, plus 1 is 4, so the ring becomes columns 3 to 5 and the chunks of
    // columns 1 and 2 are no longer wanted.
    Follow(loader, 220, 100); // centre (4, 2), before the first load completes
    // A load under way is not cancelled; its loader entry stays until it completes, and only then
    // is it decided where the chunk goes.
    EXPECT_EQ(loader.InFlightName(), Chunk(1, 1));
    EXPECT_TRUE(loader.HasLoader(Chunk(1, 1)));
    EXPECT_EQ(loader.ChunkObject(Chunk(1, 1)), nullptr);
    EXPECT_EQ(NextLoad(loader), Chunk(1, 1));
    EXPECT_EQ(loader.CachedChunks(), std::vector<std::string>{Chunk(1, 1)});
    ASSERT_NE(loader.CachedObject(Chunk(1, 1)), nullptr);
    EXPECT_FALSE(loader.CachedObject(Chunk(1, 1))->ActiveSelf());
    EXPECT_FALSE(loader.HasLoader(Chunk(1, 1)));
    LoadAll(loader);
    for (const std::string& name : LoadsStarted(log)) {
        // These are the chunks of columns 1 and 2 except (1, 1), which was already in flight.
        // Column 3 belongs to both rings and may load.
        for (const std::string& gone : {Chunk(2, 1), Chunk(2, 2), Chunk(1, 2), Chunk(1, 3), Chunk(2, 3)}) {
            EXPECT_NE(name, gone) << "left the ring while queued";
        }
    }
    EXPECT_TRUE(Present(loader, 4, 2));
}

TEST_F(DynamicLoaderTest, AChunkThatReturnsBeforeItsLoadEndsLandsInTheScene) {
    DynamicLoader::PreLoadingChunkNumTarget = 0;
    DynamicLoader& loader = Loader();
    Follow(loader, 100, 100);
    Follow(loader, 220, 100);
    // The target goes away and comes back while the same load is in flight. The chunk is in the
    // ring again when it completes, so it becomes active in the scene and skips the cache.
    Follow(loader, 100, 100);
    EXPECT_EQ(NextLoad(loader), Chunk(1, 1));
    EXPECT_TRUE(Present(loader, 1, 1));
    EXPECT_TRUE(loader.CachedChunks().empty());
}

TEST_F(DynamicLoaderTest, StopKeepingTheCacheRestoresTheNearBlockWithoutLoads) {
    DynamicLoader& loader = Loader();
    Follow(loader, 100, 100);
    LoadAll(loader);
    // Gives the table entries to lose, so that finding it empty afterwards proves that stopping
    // clears it.
    Engine::LightmapSettings::lightmaps.resize(2);
    DynamicLoader::StopDynamicLoader(true);
    EXPECT_EQ(loader.CurState(), LoaderState::Unloaded);
    EXPECT_FALSE(loader.IsEnabled());
    EXPECT_TRUE(Engine::LightmapSettings::lightmaps.empty());
    EXPECT_EQ(loader.CurrentChunkX(), DynamicLoader::NoChunk);
    // Listed most recent first, so the near block was put away in its load order: (1, 1), (2, 1),
    // (1, 2), (2, 2).
    EXPECT_EQ(loader.CachedChunks(),
              (std::vector<std::string>{Chunk(2, 2), Chunk(1, 2), Chunk(2, 1), Chunk(1, 1)}));
    EXPECT_EQ(loader.ChunkObject(Chunk(3, 1)), nullptr);
    // Four of the nine chunks stay as cached children of the parent. The other five are only
    // marked for destruction, so the child count is right one frame later.
    Frames(1);
    EXPECT_EQ(loader.WorldChunksParent()->ChildCount(), 4) << "the rest destroyed at the end of the frame";

    LogCapture log;
    Frames(3);
    EXPECT_EQ(loader.CurState(), LoaderState::Unloaded) << "no follow target after a release";
    ASSERT_EQ(DynamicLoader::GetDynamicLoader(), &loader);
    EXPECT_TRUE(loader.IsEnabled());
    Follow(loader, 100, 100);
    for (int x = 1; x <= 2; ++x) {
        for (int z = 1; z <= 2; ++z) {
            EXPECT_TRUE(Present(loader, x, z)) << x << "_" << z;
        }
    }
    EXPECT_EQ(loader.CurState(), LoaderState::Loaded) << "the near block holds the preload's three";
    LoadAll(loader);
    const auto loads = LoadsStarted(log);
    EXPECT_EQ(loads.front(), Chunk(3, 1));
    // Nine chunks in the ring less the four restored from the cache leave five loads, beginning
    // with the far column.
    EXPECT_EQ(loads.size(), 5u);
}

TEST_F(DynamicLoaderTest, ReleaseWithoutTheCacheAndDestructionLeaveNoChunk) {
    DynamicLoader& loader = Loader();
    Follow(loader, 100, 100);
    NextLoad(loader);
    NextLoad(loader);
    // At this point two chunks are loaded, a third is in flight and six are queued, and the target
    // has moved without a frame to react to it. The release has to deal with all of these at once.
    target->SetPosition({150, 0, 100});
    loader.ReleaseAllChunks(false);
    EXPECT_TRUE(loader.CachedChunks().empty());
    EXPECT_TRUE(loader.LoadingQueue().empty());
    EXPECT_TRUE(loader.InFlightName().empty());
    EXPECT_FALSE(loader.HasLoader(Chunk(1, 1)));
    Frames(1);
    EXPECT_EQ(loader.WorldChunksParent()->ChildCount(), 0);

    // A released loader must be able to preload the same chunks again from nothing.
    Follow(loader, 100, 100);
    LoadAll(loader);
    // Kept from before, because the loader is gone after the next call while the parent object
    // stays and shows whether a chunk was left behind.
    Engine::Transform* parent = loader.WorldChunksParent();
    DynamicLoader::DestroyDynamicLoader();
    Frames(2);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(gameRoot->GetGameObject().GetComponent<DynamicLoader>(), nullptr);
    DynamicLoader::StopDynamicLoader(true); // nothing to stop
    DynamicLoader::DestroyDynamicLoader();
}

TEST_F(DynamicLoaderTest, ADamagedChunkIsDroppedAndTheQueueGoesOn) {
    DynamicLoader& loader = Loader();
    LogCapture log;
    Follow(loader, 10, 10); // centre (1, 1): the near block starts with the damaged chunk (0, 0)
    EXPECT_EQ(NextLoad(loader), Chunk(0, 0));
    EXPECT_FALSE(loader.HasLoader(Chunk(0, 0)));
    EXPECT_EQ(loader.ChunkObject(Chunk(0, 0)), nullptr);
    EXPECT_EQ(loader.InFlightName(), Chunk(1, 0)) << "the next queued chunk loads";
    LoadAll(loader);
    EXPECT_EQ(loader.CurState(), LoaderState::Loaded);
    // Nine chunks in the ring less the damaged one: the failure leaves no placeholder under the
    // parent.
    EXPECT_EQ(loader.WorldChunksParent()->ChildCount(), 8);
    bool reported = false;
    for (const auto& entry : log.Take()) {
        reported = reported || (entry.type == Engine::LogType::Error &&
                                entry.message == "world chunk failed to load: " + Chunk(0, 0));
    }
    EXPECT_TRUE(reported);
}

TEST_F(DynamicLoaderTest, WithoutValidChunksOrTargetNothingLoadsAndThePreloadEndsAtOnce) {
    DynamicLoader& loader = Loader();
    // 5000 / 70 truncates to 71, plus 1 is 72, far from the listed chunks. The queue starts out
    // empty, and a preload with nothing to do counts as complete, with a ratio of 1.
    Follow(loader, 5000, 5000);
    EXPECT_EQ(loader.CurState(), LoaderState::Loaded);
    EXPECT_FLOAT_EQ(loader.getPreloadingRatio(), 1);
    EXPECT_TRUE(loader.InFlightName().empty());
    loader.SetFollowTarget(nullptr);
    target->SetPosition({100, 0, 100});
    Frames(3);
    EXPECT_TRUE(loader.InFlightName().empty()) << "no target, no ring";
    // Without a target the centre is not recomputed, so it keeps its last value although the
    // transform has moved.
    EXPECT_EQ(loader.CurrentChunkX(), 72);
}

} // namespace

namespace {

TEST_F(DynamicLoaderTest, DevelopmentAssetsListTheTemplatesOfTheChunkFolder) {
    // With this preference set, the valid chunks come from the templates in the project folder
    // instead of the file list.
    Engine::PlayerPrefs::SetInt(LuaEngine::GameConst::LoadOriginalPrefab, 1);
    const auto project = root / "project";
    const auto folder = project / "Assets/BundleResources/Scenes/Worlds/Chunks";
    WriteText(folder / "_WorldChunk7_-2.prefab", "{}");
    // This companion file and the template one folder deeper must both be left out of the result.
    WriteText(folder / "_WorldChunk7_-2.prefab.meta", "");
    WriteText(folder / "Deeper/_WorldChunk8_8.prefab", "{}");
    const auto previous = std::filesystem::current_path();
    // The asset folder is looked up relative to the working directory while the loader is created,
    // so the directory has to change before that. It is put back straight afterwards, ahead of the
    // check, because it applies to the whole process.
    std::filesystem::current_path(project);
    DynamicLoader& loader = Loader();
    std::filesystem::current_path(previous);
    EXPECT_EQ(loader.ValidChunks(), (std::unordered_set<std::string>{Chunk(7, -2)}))
        << "lower-cased, the template extension kept, only the folder's own files";
}

} // namespace
