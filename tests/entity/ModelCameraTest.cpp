/*
 * Drives a model's camera calls against the track fixture and checks which camera key is active,
 * how often the end callback runs and which transform the head look follows.
 */
#include "camera/TrackNodeFixture.h"
#include "engine/core/GameObject.h"
#include "entity/HeadLook.h"
#include "entity/ModelAux.h"

#include <gtest/gtest.h>

namespace {

using ModelCameraTest = TrackNodeFixture;

TEST_F(ModelCameraTest, AModelsCameraCallsRunAndStopTheMainCameraTrack) {
    auto& model = Engine::GameObject::Create("Hero").AddComponent<BrixFramework::ModelAux>();
    int ends = 0;
    model.PlayCamera("Cameras/Line.prefab", [&] { ++ends; });
    EXPECT_EQ(ActiveKey(), trackKey);
    EXPECT_EQ(node->NowTrackPath(), "Cameras/Line.prefab");
    Frames(kRunFrames);
    EXPECT_EQ(ends, 1);

    // No callback is passed this time, so `ends` staying at 1 below shows that stopping this track
    // does not run the earlier callback again.
    model.directcamera("Cameras/Line.prefab");
    Frames(30);
    EXPECT_TRUE(node->Controller()->IsPlaying());
    model.StopCamera(0);
    EXPECT_EQ(ActiveKey(), defaultKey);
    EXPECT_EQ(ends, 1);
}

TEST_F(ModelCameraTest, AModelLooksAtTheMainCameraUntilCancelled) {
    auto& model = Engine::GameObject::Create("Hero").AddComponent<BrixFramework::ModelAux>();
    model.SetLookAtCamera();
    auto* look = model.GetGameObject().GetComponent<BrixFramework::HeadLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->IsEnabled());
    EXPECT_EQ(look->target.Get(), &Manager::GetMainCamera()->GetTransform());
    // `look` is read again after this call, so cancelling has to clear the target while leaving
    // the component alive.
    model.CancelLookAtCamera();
    EXPECT_EQ(look->target.Get(), nullptr);
}

} // namespace
