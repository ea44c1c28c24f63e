/*
 * Checks how a LazyEffectPlayer borrows effects from EffectFactory's pools and gives them back. A
 * player asks for an effect by path, holds it as Current under its own transform, and returns it
 * when it is stopped, disabled or told to play something else. The tests follow one instance by
 * its pointer and by PooledCount of its path, which rises on a return and falls when the instance
 * is handed out again. Synchronous players have their effect at once; the others need frames to be
 * stepped first.
 */
#include "foundation/GameRoot.h"
#include "foundation/QBehaviour.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::EffectController;
using BrixFramework::EffectFactory;
using BrixFramework::EffectSystem::LazyEffectPlayer;

constexpr const char* kSpark = "Effects/Spark.prefab";
constexpr const char* kSmoke = "Effects/Smoke.prefab";

class EffectPlayerTest : public ServicesFixture {
protected:
    // The object is inactive while the component is added, so IsSync and PlayOnEnable are already
    // set when activation enables the player. Set after that, they would come too late for the
    // enable step.
    LazyEffectPlayer& NewPlayer(bool sync, bool playOnEnable = false) {
        Engine::GameObject& go = Engine::GameObject::Create("Holder");
        go.SetLayer(5);
        go.SetActive(false);
        auto& player = go.AddComponent<LazyEffectPlayer>();
        player.IsSync = sync;
        player.PlayOnEnable = playOnEnable;
        go.SetActive(true);
        return player;
    }
};

TEST_F(EffectPlayerTest, PlayReplaceAndStopGoThroughThePool) {
    LazyEffectPlayer& player = NewPlayer(true);
    EXPECT_FALSE(player.IsPlaying());

    player.PlayNamedEffect(kSpark);
    EffectController* spark = player.Current();
    ASSERT_NE(spark, nullptr);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(spark->turnOn);
    EXPECT_EQ(spark->GetTransform().Parent(), &player.GetTransform());
    EXPECT_EQ(spark->GetTransform().LocalScale(), Engine::Vector3::One());
    // The holder's layer, 5, must reach the effect's children too, not just its root.
    EXPECT_EQ(spark->GetTransform().GetChild(0).GetGameObject().Layer(), 5);

    // Playing another path returns the running effect to its pool.
    player.PlayNamedEffect(kSmoke);
    EffectController* smoke = player.Current();
    ASSERT_NE(smoke, nullptr);
    EXPECT_NE(smoke, spark);
    EXPECT_FALSE(spark->turnOn);
    EXPECT_FALSE(spark->GetGameObject().ActiveSelf());
    EXPECT_EQ(EffectFactory::PooledCount(kSpark), 1);

    player.StopEffect();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Current(), nullptr);
    EXPECT_EQ(EffectFactory::PooledCount(kSmoke), 1);

    // The pooled instance is handed out again.
    player.PlayNamedEffect(kSpark);
    // The same pointer as before proves reuse, and the count drops from 1 to 0 because the
    // instance has left the pool.
    EXPECT_EQ(player.Current(), spark);
    EXPECT_TRUE(spark->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(EffectFactory::PooledCount(kSpark), 0);

    // An empty path ends the running effect and plays nothing.
    player.PlayNamedEffect("");
    EXPECT_EQ(player.Current(), nullptr);
    EXPECT_EQ(EffectFactory::PooledCount(kSpark), 1);
}

TEST_F(EffectPlayerTest, MissingTemplatePlaysNothing) {
    LazyEffectPlayer& player = NewPlayer(true);
    player.PlayNamedEffect("Effects/Missing.prefab");
    EXPECT_EQ(player.Current(), nullptr);
    LazyEffectPlayer& later = NewPlayer(false);
    later.PlayNamedEffect("Effects/Missing.prefab");
    // A failed asynchronous load has nothing to report at the call, so a few frames pass before
    // the check.
    Frames(5);
    EXPECT_EQ(later.Current(), nullptr);
}

TEST_F(EffectPlayerTest, AsynchronousEffectArrivesOnEnableAndGoesBackWhenStoppedBeforeIt) {
    Engine::GameObject& go = Engine::GameObject::Create("Holder");
    go.SetActive(false);
    auto& player = go.AddComponent<LazyEffectPlayer>();
    // NewPlayer would not do here: it activates the object before it returns, and the path has to
    // be in place by then.
    player.EffectPath = kSpark;
    go.SetActive(true); // plays on enable
    // The player counts as playing from the request on, even while Current may still be null.
    EXPECT_TRUE(player.IsPlaying());
    // Waits for the arrival frame by frame but gives up after 10, so a load that never ends fails
    // the assertion below instead of hanging.
    for (int i = 0; i < 10 && player.Current() == nullptr; ++i) {
        Frames(1);
    }
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.Current()->GetTransform().Parent(), &player.GetTransform());

    // A stop before the next effect arrives sends the arrival straight back.
    LazyEffectPlayer& other = NewPlayer(false);
    other.PlayNamedEffect(kSmoke);
    other.StopEffect();
    Frames(10);
    EXPECT_EQ(other.Current(), nullptr);
    EXPECT_EQ(EffectFactory::PooledCount(kSmoke), 1);
}

TEST_F(EffectPlayerTest, DestroyingThePlayerTakesItsEffectDownWithIt) {
    LazyEffectPlayer& player = NewPlayer(true);
    player.PlayNamedEffect(kSpark);
    // The Ref turns false once the effect is destroyed, where a plain pointer would dangle.
    Engine::Ref<EffectController> spark = player.Current();
    Engine::Object::Destroy(&player.GetGameObject());
    Frames(1);
    EXPECT_FALSE(spark);
    // Nothing went back to the pool, as the effect was a child of the destroyed object.
    EXPECT_EQ(EffectFactory::PooledCount(kSpark), 0);
    // The pool still makes new instances.
    LazyEffectPlayer& next = NewPlayer(true);
    next.PlayNamedEffect(kSpark);
    EXPECT_NE(next.Current(), nullptr);
}

TEST_F(EffectPlayerTest, DisablingReturnsTheEffectAtTheEndOfTheFrameUnlessItComesBack) {
    Quern::GameRoot::SetHost(&Engine::GameObject::Create("Engine").AddComponent<QBehaviour>());
    LazyEffectPlayer& player = NewPlayer(true);
    player.PlayNamedEffect(kSpark);
    EffectController* spark = player.Current();
    ASSERT_NE(spark, nullptr);

    // Moved within one frame: the effect stays.
    player.SetEnabled(false);
    player.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(player.Current(), spark);
    EXPECT_TRUE(spark->turnOn);

    player.GetGameObject().SetActive(false);
    // The return is deferred: the player still holds the effect right after it goes inactive and
    // lets go of it during the next step.
    EXPECT_EQ(player.Current(), spark);
    Frames(1);
    EXPECT_EQ(player.Current(), nullptr);
    EXPECT_FALSE(spark->turnOn);
    EXPECT_EQ(EffectFactory::PooledCount(kSpark), 1);
}

} // namespace
