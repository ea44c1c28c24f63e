/*
 * Checks a cutscene player that moves its own time with the game clock and, from that time,
 * switches shot and track objects on and off, starts sounds and moves a camera follower under the
 * current shot. The fixture builds one short cutscene, and the tests play, pause, skip and stop it
 * while counting its end notifications. These must come once per run that reaches its end, by
 * playing or by skipping, and not after a stop.
 */
#include "kits/cutscene/Cutscene.h"

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "kits/cutscene/CutsceneShot.h"
#include "kits/cutscene/CutsceneTrack.h"
#include "kits/cutscene/TrackGroup.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Kits::Cutscene::Cutscene;
using Kits::Cutscene::CutsceneShot;
using Kits::Cutscene::CutsceneTrack;
using Kits::Cutscene::TrackGroup;

// A 1 s cutscene: two shots of 0.5 s, a flash shown from 0.2 to 0.4 and a sound at 0.55.
class CutsceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::GameObject& root = Engine::GameObject::Create("Intro");
        // The root is off while shots, tracks and the group are added, and goes on once the whole
        // cutscene is in place.
        root.SetActive(false);
        player = &root.AddComponent<Cutscene>();
        player->duration = 1;
        first = Child(root, "ShotA");
        // No start is set: this shot relies on the default and must be showing as soon as Play is
        // called.
        auto& a = first->AddComponent<CutsceneShot>();
        a.duration = 0.5f;
        second = Child(root, "ShotB");
        auto& b = second->AddComponent<CutsceneShot>();
        b.start = 0.5f;
        b.duration = 0.5f;
        flash = Child(root, "Flash");
        auto& track = flash->AddComponent<CutsceneTrack>();
        track.start = 0.2f;
        track.duration = 0.2f;
        Engine::GameObject* sound = Child(root, "Sound");
        source = &sound->AddComponent<Engine::AudioSource>();
        clip = Engine::AudioClip::Create("Boom", 8000, 1, 8000, false);
        source->clip = clip;
        auto& audio = sound->AddComponent<CutsceneTrack>();
        audio.kind = "audio";
        audio.start = 0.55f;
        Child(root, "Self Track Group")->AddComponent<TrackGroup>();
        // The notification passes the player itself; the count shows whether it comes more than
        // once.
        player->Finished.Add([this](Cutscene* sender) {
            EXPECT_EQ(sender, player);
            ++finished;
        });
        root.SetActive(true);
    }
    static Engine::GameObject* Child(Engine::GameObject& parent, std::string_view name) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent.GetTransform());
        return &go;
    }

    Cutscene* player = nullptr;
    Engine::GameObject* first = nullptr;
    Engine::GameObject* second = nullptr;
    Engine::GameObject* flash = nullptr;
    Engine::AudioSource* source = nullptr;
    std::shared_ptr<Engine::AudioClip> clip;
    int finished = 0;
};

TEST_F(CutsceneTest, TracksAndShotsFollowTheGameClockToTheEndNotification) {
    Engine::Transform& follower = Engine::GameObject::Create("Watcher").GetTransform();
    follower.SetLocalPosition({1, 2, 3});
    player->cameraFollower = &follower;
    ASSERT_EQ(player->TrackGroups().size(), 1u);
    player->Play();
    // Play applies time 0 at once, before any frame has passed.
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_EQ(follower.Parent(), &first->GetTransform());
    EXPECT_EQ(follower.LocalPosition(), (Engine::Vector3{1, 2, 3})) << "local placement kept";
    Frames(9); // 0.3 s
    EXPECT_NEAR(player->Time(), 0.3f, 1e-4);
    EXPECT_TRUE(flash->ActiveSelf());
    player->Pause();
    // Thirty frames are a full second, enough to reach the end if the pause did not hold.
    Frames(30);
    EXPECT_NEAR(player->Time(), 0.3f, 1e-4) << "paused";
    player->Play();
    // Play after a pause goes on from 0.3 s instead of starting over.
    Frames(9); // 0.6 s
    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(follower.Parent(), &second->GetTransform());
    EXPECT_TRUE(source->IsPlaying()) << "the sound at 0.55 s";
    EXPECT_EQ(finished, 0);
    // Twelve frames would reach 1 s exactly; the extra one allows for rounding. The time still
    // stops at the duration.
    Frames(13);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Time(), player->Duration());
    Frames(10);
    EXPECT_EQ(finished, 1) << "once";
}

TEST_F(CutsceneTest, SkipJumpsToTheEndOnlyWhenAllowedAndStopRewinds) {
    player->canSkip = false;
    player->Play();
    // While skipping is not allowed, the call leaves the cutscene running without a notification.
    player->Skip();
    EXPECT_EQ(finished, 0);
    player->canSkip = true;
    // An allowed skip notifies within the call, with no frame needed, and also switches the shot
    // off.
    player->Skip();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(first->ActiveSelf());
    player->Play();
    Frames(3);
    player->Stop();
    EXPECT_FLOAT_EQ(player->Time(), 0);
    // Longer than the whole cutscene, so a player still running would have notified a second time.
    Frames(40);
    EXPECT_EQ(finished, 1) << "stopped: no end";
}

} // namespace
