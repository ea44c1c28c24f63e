/*
 * Checks pooled effects from loading to reuse. The factory loads a template by path, keeps a pool
 * for it and hands out instances; a controller works out its length, plays after its delay and
 * ends itself, and ending puts back what users changed before the instance is reused. A second
 * group covers placement: mounting on a node, raising a model, flying an arc and linking two nodes
 * with a line. Tests step time with Frames, at 1/30 s a frame, so durations turn into frame
 * counts.
 */
#include "EffectPlacementFixture.h"
#include "engine/assets/Material.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/canvas/Canvas.h"
#include "foundation/GameRoot.h"
#include "foundation/QBehaviour.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/ObjectPool.h"
#include "kits/TemplatePool.h"
#include "kits/TimeLine.h"
#include "render/effects/PlayControl.h"
#include "render/effects/RateEffectPlayer.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::EffectController;
using BrixFramework::EffectFactory;

// The template with an end: neither emitter loops, so a length can be worked out.
constexpr const char* kBurst = "Effects/Burst.prefab";
// The template without an end: its one emitter loops, which gives it length -1.
constexpr const char* kLoop = "Effects/Loop.prefab";

// Templates with particle systems and renderers, packed by the packer beside the services fixture's own.
class EffectFactoryTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        EffectFactory::Init();
    }

    void WriteMoreContent(const std::filesystem::path& source) override {
        // Two timed emitters (0.5 + 1 + 2 and 0 + 3 + 1) behind a 0.2 s delay: 4.2 s, capped at 3 by
        // lifeTime.
        WriteText(source / kBurst, R"({"name": "Burst", "layer": 0, "components": [
              {"type": "EffectController", "fields": {"playDelay": 0.2, "lifeTime": 3, "renderQueue": 2500}}],
            "children": [
              {"name": "A", "components": [
                {"type": "ParticleSystem", "fields": {"loop": false, "startDelay": 0.5, "startLifetime": 1, "duration": 2}},
                {"type": "ParticleSystemRenderer", "fields": {"sortingOrder": 4}}]},
              {"name": "B", "components": [
                {"type": "ParticleSystem", "fields": {"loop": false, "startDelay": 0, "startLifetime": 3, "duration": 1}},
                {"type": "MeshRenderer", "fields": {"sortingOrder": 1, "sharedMaterials": [{"asset": "Effects/Rate.mat"}]}}]},
              {"name": "Level_1", "active": false, "components": [{"type": "MeshRenderer"}]}]})");
        // The queue differs from the 2500 in the Burst template, so a test can tell which of the
        // two reached the renderer.
        WriteText(source / "Effects/Rate.mat", R"({"shader": "Diffuse", "renderQueue": 3000})");
        // The prefab lists no EffectController, yet the factory returns one for it, so creation
        // has to add the component.
        WriteText(source / kLoop, R"({"name": "Loop", "children": [
              {"name": "A", "components": [{"type": "ParticleSystem", "fields": {"loop": true}}]}]})");
    }

    // Steps one frame at a time until the callback delivers, and gives null after 20 frames
    // without a result. The callback writes to a local variable, so the request has to be served
    // within those frames.
    EffectController* AwaitAsync(const char* path) {
        EffectController* got = nullptr;
        EffectFactory::CreateEffectAsync(path, [&](EffectController* c) { got = c; });
        for (int i = 0; i < 20 && got == nullptr; ++i) {
            Frames(1);
        }
        return got;
    }
};

TEST_F(EffectFactoryTest, SyncAndAsyncShareOnePoolAndReuseEndedInstances) {
    EffectController* a = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(a, nullptr);
    Kits::TemplatePool* pool = EffectFactory::FindPool(kBurst);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->prefabKey, kBurst);
    // The template object is named after its path, not after the name Burst in the prefab file.
    EXPECT_EQ(pool->prefab->GetGameObject().Name(), kBurst);
    EXPECT_FALSE(pool->prefab->GetGameObject().ActiveSelf());
    // The inactive template and the instances hang under different roots, which keeps the template
    // apart from what is handed out.
    EXPECT_EQ(pool->prefab->Parent(), &EffectFactory::Instance().effectObjectRoot->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), &EffectFactory::Instance().effectPoolRoot->GetTransform());
    // These are the settings the factory itself gives a new pool.
    EXPECT_EQ(pool->cullAbove, 1);
    EXPECT_EQ(pool->cullDelay, 5);

    a->TurnOffAndDespawn();
    EXPECT_EQ(EffectFactory::PooledCount(kBurst), 1);
    // One instance is waiting, so the asynchronous path returns that one instead of making a
    // second.
    EXPECT_EQ(AwaitAsync(kBurst), a);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // An empty path and a path that cannot be loaded both give null, and the failed load leaves no
    // cache entry behind.
    EXPECT_EQ(EffectFactory::CreateEffectSync(""), nullptr);
    EXPECT_EQ(EffectFactory::CreateEffectSync("Effects/Missing.prefab"), nullptr);
    EXPECT_FALSE(EffectFactory::IsCached("Effects/Missing.prefab"));
}

TEST_F(EffectFactoryTest, PendingRequestsAreServedInOrderAndPreloadSpawnsNothing) {
    std::vector<std::pair<int, EffectController*>> served;
    // Both requests are made before any frame has run, so they wait together. The numbers record
    // which one is served first.
    EffectFactory::CreateEffectAsync(kBurst, [&](EffectController* c) { served.emplace_back(1, c); });
    EffectFactory::CreateEffectAsync(kBurst, [&](EffectController* c) { served.emplace_back(2, c); });
    Frames(10);
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0].first, 1);
    EXPECT_EQ(served[1].first, 2);
    // Requests that waited on the same template still get separate instances.
    EXPECT_NE(served[0].second, served[1].second);

    // Preloading leaves a cached template and a pool, but takes no instance out of it.
    EffectFactory::Preload({kLoop});
    Frames(10);
    Kits::TemplatePool* loop = EffectFactory::FindPool(kLoop);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->spawned.empty());
    EXPECT_TRUE(EffectFactory::IsCached(kLoop));
    // With a pool, a request without callback spawns nothing either.
    EffectFactory::CreateEffectAsync(kLoop, nullptr);
    EXPECT_TRUE(loop->spawned.empty());
}

TEST_F(EffectFactoryTest, CleanDespawnedKeepsPoolsInUse) {
    // One effect stays out and the other goes back, so one pool is in use and the other is idle
    // when the cleanup runs.
    EffectController* burst = EffectFactory::CreateEffectSync(kBurst);
    EffectController* loop = EffectFactory::CreateEffectSync(kLoop);
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(loop, nullptr);
    loop->TurnOffAndDespawn();
    EffectFactory::CleanDespawnedEffect();
    EXPECT_NE(EffectFactory::FindPool(kBurst), nullptr);
    EXPECT_TRUE(EffectFactory::IsCached(kBurst));
    // An idle pool goes together with its cached template.
    EXPECT_EQ(EffectFactory::FindPool(kLoop), nullptr);
    EXPECT_FALSE(EffectFactory::IsCached(kLoop));
    // The next request loads the template again.
    EXPECT_NE(EffectFactory::CreateEffectSync(kLoop), nullptr);

    // Unlike the call above, this one also drops a pool whose instance is still out.
    EffectFactory::CleanAllEffect();
    EXPECT_TRUE(EffectFactory::spawnPool()->TemplatePools().empty());
    EXPECT_FALSE(EffectFactory::IsCached(kBurst));
}

TEST_F(EffectFactoryTest, QualityChangeReachesTemplateSpawnedAndDespawnedInstances) {
    EffectController* on = EffectFactory::CreateEffectSync(kBurst);
    EffectController* off = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(off, nullptr);
    off->TurnOffAndDespawn();
    // A forced level is kept apart from qualityLevel, so this instance must still receive the new
    // quality.
    on->SetForceQualityLevel(4);
    // The first argument is the one that arrives: the loop expects 1, not 3.
    GameQualitySettings::gameQualityChanged.Invoke(1, 3);
    Kits::TemplatePool* pool = EffectFactory::FindPool(kBurst);
    for (Engine::Transform* t : pool->GetAllTransform()) {
        EXPECT_EQ(t->GetGameObject().GetComponent<EffectController>()->qualityLevel, 1);
    }
    // The template, one spawned and one despawned instance make three. Without this count the loop
    // above would also pass on an empty list.
    EXPECT_EQ(pool->GetAllTransform().size(), 3u);
}

TEST_F(EffectFactoryTest, CreationStepWorksOutLengthAndHidesTheParts) {
    EffectController* burst = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(burst, nullptr);
    PlayControl* control = burst->playControl.Get();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(burst->initFlag);
    EXPECT_TRUE(burst->despawnWhenEnd);
    EXPECT_FLOAT_EQ(control->playDelay, 0.2f);
    // The emitters run side by side, so the longer one counts, 4 s against 3.5 s, and the delay is
    // added once on top.
    EXPECT_FLOAT_EQ(burst->ParticleSystemLength(), 4.2f);
    EXPECT_FLOAT_EQ(burst->length(), 3);
    // The mesh list holds the particle renderer of A at index 0 and the mesh renderer of B at
    // index 1. The sorting checks in other tests depend on this order.
    EXPECT_EQ(control->childParticleList.size(), 2u);
    EXPECT_EQ(control->childMeshList.size(), 2u); // Level_1 has its own list
    ASSERT_EQ(control->levelDict.count(1), 1u);
    // Renderers stay hidden after creation and are switched on when playing begins, so nothing
    // shows during the delay.
    for (auto& r : control->childMeshList) {
        EXPECT_FALSE(r->IsEnabled());
    }
    EffectController* loop = EffectFactory::CreateEffectSync(kLoop);
    // A length of -1 stands for an effect that does not end by itself.
    EXPECT_FLOAT_EQ(loop->length(), -1);
    // The queue goes into each part's own material.
    EXPECT_EQ(control->childMeshList[1]->GetMaterial()->RenderQueue(), 2500);
}

TEST_F(EffectFactoryTest, RatePlayerRemembersARateAndGlidesOnGameTime) {
    Quern::GameRoot::SetHost(&Engine::GameObject::Create("Engine").AddComponent<QBehaviour>());
    Engine::GameObject& go = Engine::GameObject::Create("Bar");
    // The object is held inactive so that both flags are set before the player is first enabled.
    go.SetActive(false);
    auto& player = go.AddComponent<BrixFramework::EffectSystem::RateEffectPlayer>();
    player.IsSync = true;
    player.PlayOnEnable = false;
    go.SetActive(true);
    player.setRate(0.25f, 0, "_Percent"); // before the effect: remembered
    // The rate is converted before it is stored: 0.25 becomes 1/3, which is 0.25 / 0.75.
    EXPECT_NEAR(player.nowRate, 1.0f / 3, 1e-6);
    player.PlayNamedEffect(kBurst);
    // Playing creates the material, and the rate remembered earlier has to be written to it at
    // that point.
    Engine::Material* m = player.effMate.Get();
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->GetFloat("_Percent"), 1.0f / 3, 1e-6);

    player.setRate(7, 0, "_Percent"); // clamped to 1, never NaN
    EXPECT_FLOAT_EQ(m->GetFloat("_Percent"), 1);
    // Starts from 0 at once, then glides to 1 over 2 s. After 30 frames, 1 s, the value is about
    // 0.5; 32 more frames pass the 2 s mark and it rests at exactly 1.
    player.directSetRate(0, 0, "_Percent");
    player.directSetRate(1, 2, "_Percent");
    Frames(30);
    EXPECT_NEAR(m->GetFloat("_Percent"), 0.5f, 0.05f);
    Frames(32);
    EXPECT_FLOAT_EQ(m->GetFloat("_Percent"), 1);
    EXPECT_FLOAT_EQ(player.nowRate, 1);
}

TEST_F(EffectFactoryTest, PlayerUnderAnOverridingCanvasShiftsTheSortingOrder) {
    Engine::GameObject& outer = Engine::GameObject::Create("Outer");
    // The order 3 of the outer canvas must not be used, since the nearer canvas overrides sorting
    // with 20.
    outer.AddComponent<Engine::Canvas>().SetSortingOrder(3);
    Engine::GameObject& inner = Engine::GameObject::Create("Inner");
    inner.GetTransform().SetParent(&outer.GetTransform(), false);
    auto& canvas = inner.AddComponent<Engine::Canvas>();
    canvas.overrideSorting = true;
    canvas.SetSortingOrder(20);
    Engine::GameObject& holder = Engine::GameObject::Create("Holder");
    holder.GetTransform().SetParent(&inner.GetTransform(), false);
    holder.SetActive(false);
    auto& player = holder.AddComponent<BrixFramework::EffectSystem::LazyEffectPlayer>();
    player.IsSync = true;
    player.PlayOnEnable = false;
    player.IsSetOrder = true;
    holder.SetActive(true);
    player.PlayNamedEffect(kBurst);
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.sortingOrder, 20);
    // The canvas order is added to the order the renderer was authored with: 20 + 4 = 24.
    EXPECT_EQ(player.Current()->playControl->childMeshList[0]->sortingOrder, 24);
    player.StopEffect();
    // Stopping the player gives its effect back to the pool.
    EXPECT_EQ(EffectFactory::PooledCount(kBurst), 1);
}

TEST_F(EffectFactoryTest, PlaysAfterTheDelayAndEndsOnTheFirstFramePastTheLength) {
    EffectController* burst = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(burst, nullptr);
    PlayControl* control = burst->playControl.Get();
    Engine::ParticleSystem* ps = control->childParticleList[0].Get();
    // With level 0 forced, the Level_1 part has to stay off when the effect is turned on.
    burst->SetForceQualityLevel(0);
    burst->TurnOn();
    // Turning on only starts the wait: the emitter is idle until the 0.2 s delay has passed.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(control->levelDict[1]->GetGameObject().ActiveSelf());
    Frames(8); // 0.27 s on the 1/30 s clock
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(control->childMeshList[0]->IsEnabled());

    const float start = burst->start;
    // The condition mirrors the rule for ending: at exactly 3 s the effect is still on, and the
    // first frame beyond that ends it. Checking turnOn before each step also catches an end that
    // comes too early.
    while (Engine::Time::TimeSinceStart() - start <= 3) {
        EXPECT_TRUE(burst->turnOn);
        Frames(1);
    }
    EXPECT_FALSE(burst->turnOn);
    EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ps->IsPlaying());
    // Ending drops the forced level, so the next user of the instance does not inherit it.
    EXPECT_EQ(burst->forceQualityLevel, -1);
    // The effect went back to the pool by itself, without a despawn call from the test.
    EXPECT_EQ(EffectFactory::PooledCount(kBurst), 1);
}

TEST_F(EffectFactoryTest, PooledEffectsReturnWithNoParticleLeft) {
    EffectController* loop = EffectFactory::CreateEffectSync(kLoop);
    ASSERT_NE(loop, nullptr);
    Engine::ParticleSystem* ps = loop->playControl->childParticleList[0].Get();
    loop->TurnOn();
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), 10) << "a second of the default 10 a second";
    loop->TurnOffAndDespawn();
    // Despawning removes live particles as well as stopping emission. Otherwise the old ones would
    // show up when the instance is used again.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    EffectController* again = EffectFactory::CreateEffectSync(kLoop);
    ASSERT_EQ(again, loop) << "the same instance, reused";
    again->TurnOn();
    // Six frames are 0.2 s, which at 10 particles a second gives 2. Leftovers from the first run
    // would push the count higher.
    Frames(6);
    EXPECT_EQ(ps->ParticleCount(), 2) << "a fresh start";
}

TEST_F(EffectFactoryTest, EndStepRestoresWhatUsersChanged) {
    const int effect = Engine::LayerMask::NameToLayer("Effect");
    EffectController* burst = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(burst, nullptr);
    PlayControl* control = burst->playControl.Get();
    // The second call replaces the first instead of adding to it: 4 + 50 = 54 and 1 + 50 = 51, not
    // 154 and 151.
    burst->SetSortingOrder(100);
    burst->SetSortingOrder(50);
    EXPECT_EQ(control->childMeshList[0]->sortingOrder, 54);
    EXPECT_EQ(control->childMeshList[1]->sortingOrder, 51);
    // Scaling the effect has to switch its emitters to Hierarchy mode, so that particles follow
    // the scale of the object.
    burst->ScaleTheEffect(2, 1, 1);
    EXPECT_EQ(control->childParticleList[0]->main.scalingMode, Engine::ParticleSystemScalingMode::Hierarchy);
    burst->SetLayer(5);
    EXPECT_EQ(burst->GetLayer(), 5);
    // Layers run from 0 to 31, so both calls are ignored and layer 5 stays.
    burst->SetLayer(-1);
    burst->SetLayer(32);
    EXPECT_EQ(burst->GetLayer(), 5);
    burst->SetLoopTimes(2);
    EXPECT_FLOAT_EQ(burst->length(), 6);
    // The time line is added by the user after creation, and the end step still has to reset its
    // scale.
    auto& tl = burst->GetGameObject().AddComponent<Kits::TimeLine>();
    tl.SetIndividualTimeScale(0.5f);

    burst->TurnOffAndDespawn();
    // Each value goes back to what the template had, order 4 and scale one among them, since the
    // pool may hand this instance to anyone next.
    EXPECT_EQ(control->childMeshList[0]->sortingOrder, 4);
    EXPECT_EQ(burst->exSortingOrder, 0);
    EXPECT_EQ(burst->GetTransform().LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(burst->GetLayer(), burst->prefabLayer);
    EXPECT_FLOAT_EQ(tl.IndividualTimeScale(), 1);
    // Reuse starts from the creation-time length: loopTimes 2 gives 6 again, not 12.
    EXPECT_EQ(EffectFactory::CreateEffectSync(kBurst), burst);
    EXPECT_FLOAT_EQ(burst->length(), 3);
    burst->SetLoopTimes(2);
    EXPECT_FLOAT_EQ(burst->length(), 6);
    (void)effect;
}

TEST_F(EffectFactoryTest, GlobalTimeScaleFollowsTheUnscaledLengthAndStops) {
    EffectController* burst = EffectFactory::CreateEffectSync(kBurst);
    ASSERT_NE(burst, nullptr);
    std::vector<float> steps;
    EffectFactory::SetTimeScaleEffect(0.5f, 0.5f, 1, [&](float x) { steps.push_back(x); });
    EXPECT_TRUE(EffectFactory::hasTimeScale);
    EffectFactory::AddEffectInScaleDict(burst);
    // Twenty frames, about 0.67 s, are enough for the steps to arrive at 0.5.
    Frames(20);
    ASSERT_FALSE(steps.empty());
    EXPECT_FLOAT_EQ(steps.back(), 0.5f);
    // At half speed the effect needs twice the time: 3 / 0.5 = 6 s.
    EXPECT_FLOAT_EQ(EffectFactory::timeScale, 0.5f);
    // Every step divides the unscaled length once, never the last result.
    EXPECT_FLOAT_EQ(burst->length(), 6);
    // The prefab has no time line, so one must have been added for the scale to act on.
    auto* tl = burst->GetGameObject().GetComponent<Kits::TimeLine>();
    ASSERT_NE(tl, nullptr);
    EXPECT_FLOAT_EQ(tl->IndividualTimeScale(), 0.5f);
    EffectFactory::ScaleEffect(0); // a zero scale leaves the length alone
    EXPECT_FLOAT_EQ(burst->length(), 6);

    EffectFactory::StopTimeScaleEffect();
    EXPECT_FALSE(EffectFactory::hasTimeScale);
    EXPECT_FLOAT_EQ(EffectFactory::timeScale, 1);
    burst->TurnOffAndDespawn();
    // A pooled instance must leave the dictionary, or a later change of scale would alter an
    // effect that nobody is playing.
    EXPECT_FALSE(EffectFactory::InScaleDict(*tl));
    EXPECT_FLOAT_EQ(tl->IndividualTimeScale(), 1);
    EXPECT_FLOAT_EQ(burst->length(), 3);
}

} // namespace

namespace {

using BrixFramework::EffectController;
using BrixFramework::EffectFactory;

using EffectPlacementTest = EffectPlacementFixture;

TEST_F(EffectPlacementTest, MountTypesPlaceAndResetTheScale) {
    Engine::Transform& t = effect->GetTransform();
    Engine::Transform& hand = *target->GetTransform().Find("Hand");
    // An odd scale to begin with, so that the reset to one can be seen.
    t.SetLocalScale({3, 3, 3});
    // Type 0 makes the effect a child of the named node, so the offset is a local position.
    effect->SetNormalEffect(target, "Hand", {0, 1, 0}, {0, 0, 0}, 0);
    EXPECT_EQ(t.Parent(), &hand);
    EXPECT_EQ(t.LocalPosition(), Engine::Vector3(0, 1, 0));
    EXPECT_EQ(t.LocalScale(), Engine::Vector3::One());

    effect->SetNormalEffect(target, "Missing/Path", {0, 0, 0}, {0, 0, 0}, 2); // falls back to the target
    // Type 2 leaves the effect without a parent and puts it at the world position of the target.
    EXPECT_EQ(t.Parent(), nullptr);
    EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), {1, 0, 0}), 0, 1e-5);

    // The offset runs along the world axes: the hand is at (1, 2, 0), and adding (0, 0, 1) gives
    // (1, 2, 1) although the target is turned by 90 degrees.
    effect->SetNormalEffect(target, "Hand", {0, 0, 1}, {45, 0, 0}, 1); // rotate unused, target's rotation
    EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), {1, 2, 1}), 0, 1e-5);
    EXPECT_NEAR(t.EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(t.EulerAngles().x, 0, 1e-3);

    // Type 4 takes the position of the node but not the turn of the target, so the yaw ends at 0
    // instead of 90.
    effect->SetNormalEffect(target, "Hand", {0, 1, 0}, {0, 0, 0}, 4);
    EXPECT_EQ(t.Parent(), nullptr);
    EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), {1, 3, 0}), 0, 1e-5);
    EXPECT_NEAR(t.EulerAngles().y, 0, 1e-3);

    effect->mountType = 3; // animation placement leaves WorldPoint where it is
    effect->SetAnimationEffect(&target->GetTransform());
    EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), {1, 3, 0}), 0, 1e-5);
}

TEST_F(EffectPlacementTest, AnimationPlacementTakesTheTemplateOffsets) {
    EffectController* mounted = EffectFactory::CreateEffectSync("Effects/Mounted.prefab");
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->mountOffest, Engine::Vector3(0, 1, 2));
    EXPECT_EQ(mounted->mountRotate, Engine::Vector3(10, 20, 30));
    mounted->SetAnimationEffect(&target->GetTransform());
    // The template offset is added in world axes to the target at (1, 0, 0), and the yaw is the
    // target's 90, not the 20 from mountRotate.
    EXPECT_NEAR(Engine::Vector3::Distance(mounted->GetTransform().Position(), {1, 1, 2}), 0, 1e-5);
    EXPECT_NEAR(mounted->GetTransform().EulerAngles().y, 90, 1e-3);
}

TEST_F(EffectPlacementTest, ModelRaiseTakesSixSecondsAndForceToEndCompletesEveryRaise) {
    Engine::GameObject& model = Engine::GameObject::Create("Model");
    // A null model and a duration of 0 are both ignored, so neither call makes a slot.
    effect->SetPlayWithModelEffect(nullptr, 0, 1, 1);
    effect->SetPlayWithModelEffect(&model, 0, 1, 0);
    EXPECT_FALSE(effect->slotObject);

    // Raises the model from height -1 to 2. The slot is what moves; the model hangs on it at local
    // zero.
    effect->SetPlayWithModelEffect(&model, -1, 2, 0.5f);
    ASSERT_TRUE(effect->slotObject);
    Engine::Transform& slot = effect->slotObject->GetTransform();
    EXPECT_EQ(slot.GetGameObject().Name(), "Slot");
    EXPECT_EQ(slot.Parent(), &effect->GetTransform());
    EXPECT_EQ(slot.LocalPosition(), Engine::Vector3(0, -1, 0));
    EXPECT_EQ(model.GetTransform().Parent(), &slot);
    EXPECT_EQ(model.GetTransform().LocalPosition(), Engine::Vector3(0, 0, 0));
    Frames(90); // three seconds: still rising, whatever the duration asked
    EXPECT_GT(slot.LocalPosition().y, -1);
    EXPECT_LT(slot.LocalPosition().y, 2);
    // That makes 185 frames, just over the 180 that six seconds take, so the slot has reached its
    // end height.
    Frames(95);
    EXPECT_FLOAT_EQ(slot.LocalPosition().y, 2);

    // Completing by id reaches the raises of other effects too.
    EffectController* other = EffectFactory::CreateEffectSync("Effects/Spark.prefab");
    ASSERT_NE(other, nullptr);
    Engine::GameObject& second = Engine::GameObject::Create("Second");
    other->SetPlayWithModelEffect(&second, 0, 5, 1);
    // A second raise on the same effect reuses its slot, so the reference taken above stays
    // usable.
    effect->SetPlayWithModelEffect(&model, 0, 3, 1);
    Frames(1);
    // A static call tied to no single effect: both raises jump to their own end heights, 5 and 3.
    EffectController::WithModelEffectForceToEnd();
    EXPECT_FLOAT_EQ(other->slotObject->GetTransform().LocalPosition().y, 5);
    EXPECT_FLOAT_EQ(slot.LocalPosition().y, 3);

    // The model stays on an ended effect until cleared; clearing keeps its world pose.
    effect->TurnOffAndDespawn();
    EXPECT_EQ(model.GetTransform().Parent(), &slot);
    const Engine::Vector3 at = model.GetTransform().Position();
    effect->ClearModelEffect();
    EXPECT_EQ(model.GetTransform().Parent(), nullptr);
    EXPECT_EQ(effect->modelObject.Get(), nullptr);
    EXPECT_NEAR(Engine::Vector3::Distance(model.GetTransform().Position(), at), 0, 1e-5);
}

TEST_F(EffectPlacementTest, FlyFollowsTheArcAndEndsOnArrival) {
    Engine::GameObject& goal = Engine::GameObject::Create("Goal");
    goal.GetTransform().SetPosition({5, 0, 0});
    effect->SetFlyEffect(target, &goal, "", "", 4, 1, 2);
    // Setting up a flight also sets the length to the flight time, so arrival and ending fall
    // together.
    EXPECT_EQ(effect->mode, 1);
    EXPECT_FLOAT_EQ(effect->length(), 2);
    effect->TurnOn();
    const float start = effect->start;
    Engine::Transform& t = effect->GetTransform();
    while (Engine::Time::TimeSinceStart() - start < 1) {
        Frames(1);
    }
    // Half way: one unit (height 4 times 0.25) above the straight line's midpoint, facing +x.
    const float tt = (Engine::Time::TimeSinceStart() - start) / 2;
    // tt is the share of the flight done, taken from the real elapsed time because the loop stops
    // at or just past 1 s. x runs from 1 to 5, and y follows 4 * (tt - tt * tt), which is 1 at tt
    // = 0.5.
    EXPECT_NEAR(t.Position().x, 1 + 4 * tt, 1e-4);
    EXPECT_NEAR(t.Position().y, 4 * (tt - tt * tt), 1e-3);
    EXPECT_NEAR(t.Forward().x, 1, 0.2);
    while (effect->turnOn) {
        Frames(1);
    }
    // The last frame comes after the 2 s are over, yet the effect lands on the goal and does not
    // overshoot it.
    EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), {5, 0, 0}), 0, 1e-5);
    EXPECT_GT(Engine::Time::TimeSinceStart() - start, 2);

    effect->curveRadian = -1; // a straight line, never NaN
    // With length 0 there is nothing to divide the elapsed time by, and the answer has to be the
    // end position.
    effect->SetLength(0);
    EXPECT_EQ(effect->calcFlyPosition(), effect->endPos);
}

TEST_F(EffectPlacementTest, LinkLineFollowsNodesAndFreezesWhenOneIsDestroyed) {
    // The line has to be on the effect before the link is set up, because that call fills in its
    // points.
    auto& line = effect->GetGameObject().AddComponent<Engine::LineRenderer>();
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    Engine::GameObject& otherHand = Engine::GameObject::Create("Hand");
    otherHand.GetTransform().SetParent(&other.GetTransform(), false);
    other.GetTransform().SetPosition({0, 0, 4});
    effect->SetLinkEffect(target, &other, "Hand");
    ASSERT_EQ(line.GetPositions().size(), 2u);
    EXPECT_TRUE(line.useWorldSpace);
    // Point 1 belongs to the second object. Its hand sits at the local origin, so it shares the
    // parent's position.
    EXPECT_NEAR(Engine::Vector3::Distance(line.GetPosition(1), {0, 0, 4}), 0, 1e-5);
    effect->TurnOn();
    other.GetTransform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_NEAR(Engine::Vector3::Distance(line.GetPosition(1), {0, 0, 6}), 0, 1e-5);
    // The hand is destroyed along with its parent, so the line has to keep the last point it read.
    Engine::Object::Destroy(&other);
    Frames(2);
    EXPECT_NEAR(Engine::Vector3::Distance(line.GetPosition(1), {0, 0, 6}), 0, 1e-5);
}

} // namespace
