/*
 * Checks the life of a cutscene movie in MovieFactory, from loading through handing over actors
 * and hidden layers to starting and releasing it, and the copying of the game camera's
 * post-processing profile into the cutscene. The static calls work on the shared
 * MovieFactory::Instance, whose state and callbacks the tests read back. A loaded movie stays
 * inactive until StartMovie, which puts the actors and layers given before it to use. IsAsyc
 * decides whether LoadMovie finishes over later frames or inside the call.
 */
#include "world/MovieFactory.h"

#include "engine/render/Camera.h"
#include "entity/ModelAux.h"
#include "entity/ModelQualityHelper.h"
#include "foundation/loaders/QResourceModule.h"
#include "kits/cutscene/Cutscene.h"
#include "kits/cutscene/TrackGroup.h"
#include "render/postfx/PostFxFixture.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Quern::Movie::MovieFactory;

class MovieFactoryTest : public WorldFixture {
protected:
    // IsAsyc is static and outlives a test, so it goes back to true here; otherwise a test that
    // loads over frames would depend on which test ran before it.
    void TearDown() override {
        MovieFactory::IsAsyc = true;
        WorldFixture::TearDown();
    }
    MovieFactory& Factory() const { return *MovieFactory::Instance; }
    // Loads "Intro" asynchronously and steps frames until it is prepared.
    void LoadIntro() {
        ASSERT_NE(Quern::QResourceModule::Instance(), nullptr);
        MovieFactory::LoadMovie("Intro");
        EXPECT_TRUE(Factory().IsLoading);
        // The limit of 200 frames makes a load that never finishes end in a failed check instead
        // of an endless loop.
        for (int i = 0; i < 200 && Factory().IsLoading; ++i) {
            Frames(1);
        }
        ASSERT_NE(Factory().MovieObject(), nullptr);
    }
    // Finds a track group by the name of its object, or gives null when none matches. It reads the
    // current cutscene, so a movie must be loaded first.
    Kits::Cutscene::TrackGroup* Group(std::string_view name) const {
        for (auto* group : Factory().CurrentCutscene()->TrackGroups()) {
            if (group->GetGameObject().Name() == name) {
                return group;
            }
        }
        return nullptr;
    }
};

TEST_F(MovieFactoryTest, LoadsInactiveUnderMovieRootBindsActorsByTheLastDigitAndReportsTheEnd) {
    ASSERT_TRUE(MovieFactory::Instance) << "made by the game root";
    int loaded = 0;
    int played = 0;
    Factory().LoadFinishCallback = [&loaded] { ++loaded; };
    Factory().PlayFinishCallback = [&played] { ++played; };
    LoadIntro();
    EXPECT_EQ(loaded, 1);
    Engine::GameObject* movie = Factory().MovieObject();
    EXPECT_EQ(movie->Name(), "Intro");
    EXPECT_FALSE(movie->ActiveSelf());
    EXPECT_EQ(movie->GetTransform().Parent(), &MovieFactory::EntityRoot());
    EXPECT_EQ(MovieFactory::EntityRoot().GetGameObject().Name(), "MovieRoot");

    // The hero carries what StartMovie is expected to change: a child on layer 9, and an inactive
    // model whose cape is switched off as well.
    Engine::GameObject& hero = Engine::GameObject::Create("Hero");
    Engine::GameObject& heroChild = Engine::GameObject::Create("Weapon");
    heroChild.GetTransform().SetParent(&hero.GetTransform());
    heroChild.SetLayer(9);
    Engine::GameObject& model = Engine::GameObject::Create("Model");
    model.GetTransform().SetParent(&hero.GetTransform());
    model.AddComponent<BrixFramework::ModelAux>();
    model.SetActive(false);
    Engine::GameObject& cape = Engine::GameObject::Create("Cape");
    cape.GetTransform().SetParent(&model.GetTransform());
    cape.SetActive(false);
    Engine::GameObject& a = Engine::GameObject::Create("A");
    Engine::GameObject& b = Engine::GameObject::Create("B");
    Engine::GameObject& c = Engine::GameObject::Create("C");
    // With false the object becomes the player's own actor, for the "Self Track Group". With true
    // it joins the other actors in call order, so A, B and C answer to the digits 1, 2 and 3.
    MovieFactory::SetPlayerActor(&hero, false);
    for (Engine::GameObject* other : {&a, &b, &c}) {
        MovieFactory::SetPlayerActor(other, true);
    }
    // The layers are only collected here; they reach the camera's mask when the movie starts.
    for (int layer : {-1, 33, 5}) {
        MovieFactory::AddCullingMask(layer);
    }
    MovieFactory::StartMovie();
    EXPECT_TRUE(movie->ActiveSelf());
    auto* camera =
        movie->GetTransform().Find("Cameras/ShotCam")->GetGameObject().GetComponent<Engine::Camera>();
    // Collected layers are taken out of the mask. 33 wraps round to 33 - 32 = 1, so bits 1 and 5
    // are cleared and the others stay set.
    EXPECT_EQ(camera->cullingMask, ~((1 << 1) | (1 << 5))) << "-1 ignored, 33 is layer 1";
    EXPECT_EQ(hero.GetTransform().Position(), (Engine::Vector3{5, 0, 5})) << "in the placeholder's place";
    EXPECT_EQ(heroChild.Layer(), 0);
    EXPECT_NE(hero.GetComponent<BrixFramework::ModelQualityHelper>(), nullptr);
    EXPECT_TRUE(cape.ActiveSelf()) << "the inactive model shows all its parts";
    // The placeholder is hidden once the hero has taken its position, so the two do not stand in
    // the same spot.
    EXPECT_FALSE(movie->GetTransform().Find("Characters/PlayerDummy")->GetGameObject().ActiveSelf());
    EXPECT_EQ(Group("Self Track Group")->Actor(), &hero.GetTransform());
    EXPECT_EQ(Group("Other Track Group1")->Actor(), &a.GetTransform());
    EXPECT_EQ(Group("Other Track Group3")->Actor(), &c.GetTransform());
    // 12 ends in 2 and picks B. 10 ends in 0, and as the digits count from 1, its group is left
    // without an actor.
    EXPECT_EQ(Group("Other Track Group12")->Actor(), &b.GetTransform()) << "the last digit";
    EXPECT_EQ(Group("Other Track Group10")->Actor(), nullptr);
    EXPECT_EQ(played, 0);
    // Enough frames to carry the cutscene past its end, which must be reported once and not on
    // each frame after it.
    Frames(31);
    EXPECT_EQ(played, 1);

    MovieFactory::ReleaseMovie();
    Frames(1);
    EXPECT_EQ(Factory().MovieObject(), nullptr);
    EXPECT_TRUE(Factory().otherActors.empty());
    // The set holds the values as given, so the ignored -1 counts too. Release empties the actors
    // but leaves the layers.
    EXPECT_EQ(Factory().cullingSet.size(), 3u) << "kept";
}

TEST_F(MovieFactoryTest, ReleasingDuringAnAsynchronousLoadStopsItWithoutTheCallback) {
    int loaded = 0;
    Factory().LoadFinishCallback = [&loaded] { ++loaded; };
    MovieFactory::LoadMovie("Intro");
    MovieFactory::ReleaseMovie();
    EXPECT_FALSE(Factory().IsLoading);
    // Gives a load that was still under way time to arrive; neither the callback nor a child under
    // the movie root may turn up.
    Frames(60);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Factory().MovieObject(), nullptr);
    EXPECT_EQ(MovieFactory::EntityRoot().ChildCount(), 0);
}

TEST_F(MovieFactoryTest, ASynchronousLoadIsPreparedAtOnceAndAMissingOneLeavesNothing) {
    MovieFactory::IsAsyc = false;
    int loaded = 0;
    Factory().LoadFinishCallback = [&loaded] { ++loaded; };
    MovieFactory::LoadMovie("Intro");
    // No frame has been stepped since the call, so the callback must have run inside LoadMovie.
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(Factory().MovieObject(), nullptr);
    EXPECT_EQ(Factory().CurrentName(), "Intro");
    // A failed load still displaces "Intro": no movie is held afterwards, and the callback is not
    // run again.
    MovieFactory::LoadMovie("Missing");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Factory().MovieObject(), nullptr);
    MovieFactory::StartMovie(); // nothing loaded: nothing happens
    MovieFactory::SkipMovie();
}

TEST_F(MovieFactoryTest, TheCutsceneInheritsACopyOfTheGameProfileWithoutTintAndBlurs) {
    MovieFactory::IsAsyc = false;
    MovieFactory::SyncPostProcessingProfile(); // nothing loaded: nothing happens
    MovieFactory::LoadMovie("Intro");
    Kits::Cutscene::Cutscene* player = Factory().CurrentCutscene();
    ASSERT_NE(player, nullptr);
    // A movie is loaded now, but there is no game profile to copy yet.
    MovieFactory::SyncPostProcessingProfile();
    EXPECT_EQ(player->ppProfileInherited, nullptr) << "no game camera effects";

    PostFxStage stage;
    // A reference to the game camera's live profile, so the edits below change the very object
    // that is copied.
    PostProcessing::PostProcessingProfile& game = *stage.pp->profile;
    game.colorTint.set_enabled(true);
    game.colorTint.settings().tintColor = {0.5f, 0.5f, 0.5f, 1};
    game.radialBlur.set_enabled(true);
    game.tiltShiftBlur.set_enabled(true);
    game.vignette.set_enabled(true);
    game.bloom.set_enabled(true);
    game.bloom.settings().ldr.intensity = 0.7f;
    MovieFactory::SyncPostProcessingProfile();
    auto copy = std::dynamic_pointer_cast<PostProcessing::PostProcessingProfile>(player->ppProfileInherited);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &game);
    // The tint is switched off and also set back to white in the copy, and both blurs are off,
    // while the vignette and bloom come through as the game has them.
    EXPECT_FALSE(copy->colorTint.enabled());
    EXPECT_EQ(copy->colorTint.settings().tintColor, Engine::Color::White());
    EXPECT_FALSE(copy->radialBlur.enabled());
    EXPECT_FALSE(copy->tiltShiftBlur.enabled());
    EXPECT_TRUE(copy->vignette.enabled());
    EXPECT_TRUE(copy->bloom.enabled());
    EXPECT_TRUE(game.colorTint.enabled()) << "the game camera keeps its own";
    EXPECT_EQ(game.colorTint.settings().tintColor, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // The settings must be copied by value. If the two profiles shared them, this change would
    // show in the cutscene, and clearing the tint there would have cleared it for the game camera
    // too.
    game.bloom.settings().ldr.intensity = 0.1f;
    EXPECT_FLOAT_EQ(copy->bloom.settings().ldr.intensity, 0.7f) << "later changes do not reach the copy";

    MovieFactory::StartMovie();
    Frames(1);
    Engine::Transform* shotCam = Factory().MovieObject()->GetTransform().Find("Cameras/ShotCam");
    ASSERT_NE(shotCam, nullptr);
    auto* shotFx = shotCam->GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>();
    ASSERT_NE(shotFx, nullptr) << "added to the shot's camera as the shot begins";
    // The shot's camera uses the inherited profile itself, not a further copy.
    EXPECT_EQ(shotFx->profile, copy);

    // Restoring only drops the cutscene's reference; the local pointer still keeps the profile
    // alive.
    MovieFactory::RestorePostProcessingProfile();
    EXPECT_EQ(player->ppProfileInherited, nullptr);
    MovieFactory::ReleaseMovie();
}

} // namespace
