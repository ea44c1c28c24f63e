/*
 * Checks a pool that hands out instances of template objects by name, takes them back for reuse
 * and destroys the surplus. The fixture puts the pool on a scene object, and its helpers register
 * templates and run instances through it. The tests then read the lists of the pool and its
 * templates to see where each instance stands. A frame is a quarter second here, so timed despawns
 * and culling passes land on exact frames.
 */
#include "kits/ObjectPool.h"

#include "KitsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Kits::ObjectPool;
using Kits::TemplatePool;

class ObjectPoolTest : public KitsFixture {
protected:
    void SetUp() override {
        KitsFixture::SetUp();
        pool = &Engine::GameObject::Create("PoolRoot").AddComponent<ObjectPool>();
    }

    // A hidden template named `name` in a pool keyed `key`, culling as given.
    std::shared_ptr<TemplatePool> Add(const std::string& name, const std::string& key = "", bool cull = false,
                                      int above = 1, int delay = 1, int perPass = 2) {
        Engine::GameObject& prefab = Engine::GameObject::Create(name);
        // The template stays inactive, while the instances spawned from it are expected to be
        // active.
        prefab.SetActive(false);
        auto p = std::make_shared<TemplatePool>(&prefab.GetTransform(), key);
        p->cullDespawned = cull;
        p->cullAbove = above;
        p->cullDelay = delay;
        p->cullMaxPerPass = perPass;
        EXPECT_TRUE(pool->AddTemplatePool(p));
        return p;
    }

    // Spawns `n` instances of `name` and despawns them all.
    void SpawnAndReturn(const std::string& name, int n) {
        // Spawning the whole batch before the first despawn gives n distinct instances; taking
        // turns would hand the same one out again.
        std::vector<Engine::Transform*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(pool->Spawn(name));
        }
        for (Engine::Transform* t : out) {
            pool->Despawn(*t);
        }
    }

    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, SpawnReusesDespawnedInstancesOldestFirst) {
    auto fx = Add("fx/hit");
    EXPECT_TRUE(pool->IsKnown("fx/hit"));
    EXPECT_EQ(pool->Spawn("unknown"), nullptr);

    Engine::Transform* a = pool->Spawn("fx/hit");
    Engine::Transform* b = pool->Spawn("fx/hit");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->Parent(), &pool->GetTransform());
    EXPECT_EQ(pool->spawned.size(), 2u);

    pool->Despawn(*a);
    pool->Despawn(*b);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(fx->despawned.size(), 2u);
    // The instance returned first goes out first: a was despawned before b.
    EXPECT_EQ(pool->Spawn("fx/hit"), a);
    EXPECT_EQ(pool->Spawn("fx/hit"), b);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());

    // Template, spawned, then despawned.
    pool->Despawn(*a);
    EXPECT_EQ(fx->GetAllTransform(), (std::vector<Engine::Transform*>{fx->prefab.Get(), b, a}));

    // A timed despawn waits its time on the fixed clock.
    pool->Despawn(*b, 0.5f);
    Frames(1);
    EXPECT_TRUE(pool->IsSpawned(*b));
    Frames(1);
    EXPECT_FALSE(pool->IsSpawned(*b));

    // Preloading fills the despawned list while the template is being added, before anything is
    // spawned. A second template of the same name is refused.
    auto preloaded = std::make_shared<TemplatePool>(&Engine::GameObject::Create("fx/pre").GetTransform());
    preloaded->preloadAmount = 3;
    pool->AddTemplatePool(preloaded);
    EXPECT_EQ(preloaded->despawned.size(), 3u);
    EXPECT_FALSE(pool->AddTemplatePool(
        std::make_shared<TemplatePool>(&Engine::GameObject::Create("fx/pre").GetTransform())));
}

TEST_F(ObjectPoolTest, CullingPassesComeDelayApartOldestFirstAndSpareSpawned) {
    auto fx = Add("fx/cull", "", true, 1, 1, 2);
    Engine::Transform* kept = pool->Spawn("fx/cull");
    SpawnAndReturn("fx/cull", 5); // six in all, five despawned
    // A copy, because the passes shorten the pool's own list. Its handles turn false once their
    // objects are destroyed.
    const auto oldest = fx->despawned;
    ASSERT_EQ(oldest.size(), 5u);

    // One second is four frames: the first pass comes one second after the despawn that passed the limit.
    Frames(3);
    EXPECT_EQ(fx->despawned.size(), 5u);
    Frames(1);
    ASSERT_EQ(fx->despawned.size(), 3u);
    EXPECT_EQ(fx->despawned.front().Get(), oldest[2].Get());
    EXPECT_FALSE(oldest[0]); // destroyed at the end of that frame
    // The limit of 1 counts the spawned instance too. The total goes from 6 to 4 to 2, and the
    // third pass takes just one more, leaving the spawned one.
    Frames(4);
    EXPECT_EQ(fx->despawned.size(), 1u);
    Frames(4);
    EXPECT_TRUE(fx->despawned.empty());
    EXPECT_TRUE(kept != nullptr && pool->IsSpawned(*kept));
    Frames(8);
    EXPECT_EQ(fx->TotalCount(), 1);

    // Cleaning everything stops a pending pass.
    SpawnAndReturn("fx/cull", 3);
    pool->CleanAllPrefabPools();
    Frames(8);
    EXPECT_TRUE(pool->TemplatePools().empty());
    EXPECT_FALSE(pool->IsKnown("fx/cull"));
    EXPECT_FALSE(fx->prefab);
}

TEST_F(ObjectPoolTest, CleaningWalksLastToFirstAndReturnsKeys) {
    Add("fx/a", "keyA");
    auto used = Add("fx/b");
    Add("fx/c");
    Add("fx/d", "keyD");
    pool->Spawn("fx/b");
    SpawnAndReturn("fx/c", 2);
    // The template with a spawned instance survives. One added without a key is reported by its
    // name.
    EXPECT_EQ(pool->CleanUnusePrefabPool(), (std::vector<std::string>{"keyD", "fx/c", "keyA"}));
    ASSERT_EQ(pool->TemplatePools().size(), 1u);
    EXPECT_EQ(pool->TemplatePools()[0], used);
    EXPECT_FALSE(pool->IsKnown("fx/c"));

    pool->DestroyPrefabPool(nullptr);
    pool->DestroyPrefabPool(used.get());
    // The handles are read a frame later, when the destroyed objects are gone.
    Frames(1);
    EXPECT_TRUE(pool->TemplatePools().empty());
    EXPECT_TRUE(pool->spawned.empty());
    EXPECT_TRUE(used->spawned.empty());
    EXPECT_FALSE(used->prefab);
}

} // namespace
