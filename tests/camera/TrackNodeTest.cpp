/*
 * Drives the camera manager through track runs, previews and free views, and checks which node is
 * active, where the track frame stands and what is left behind afterwards. A run loads a spline
 * under the track node and switches to it; at its end the node switches back by itself when no
 * callback was given, and otherwise leaves that to the callback. Previews place the camera at a
 * relative position and stay there until cleared. Time passes by frames of 1/30 s, so positions
 * and ends follow from frame counts.
 */
#include "TrackNodeFixture.h"
#include "camera/FreeView.h"
#include "camera/RolePreviewControl.h"
#include "camera/RunTrackHelper.h"
#include "camera/TrackControllerNode.h"
#include "engine/core/Time.h"
#include "kits/spline/Spline.h"
#include "kits/touch/TouchGestures.h"
#include "support/BoundLuaState.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using BrixFramework::RunTrackHelper;
using BrixFramework::TrackControllerNode;
using Engine::Vector3;
using TrackNodeTest = TrackNodeFixture;

TEST_F(TrackNodeTest, ARunWithoutCallbackSwitchesBackAtItsEnd) {
    EXPECT_EQ(node->nodeType, NodeType::TrackController);
    EXPECT_EQ(node->TrackRoot()->Name(), "TrackRoot");
    EXPECT_EQ(node->nodeGo->Name(), "ControllerGo");
    Manager::MainCameraRunTrack("Cameras/Line.prefab", nullptr, nullptr, false);
    EXPECT_EQ(ActiveKey(), trackKey);
    ASSERT_NE(node->TrackGo(), nullptr);
    EXPECT_EQ(node->TrackGo()->GetTransform().Parent(), &node->TrackRoot()->GetTransform());
    ASSERT_NE(Helper(), nullptr);
    Frames(60); // halfway in time: the end of the second segment's first half
    EXPECT_FLOAT_EQ(TrackSpline()->TimeControlledDuration(), 4);
    EXPECT_TRUE(node->Controller()->IsPlaying());
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.5f, 0.02f);
    // 125 frames are about 4.17 s, just past the 4 s run, so the end has been handled by now.
    Frames(kRunFrames - 60);
    EXPECT_EQ(ActiveKey(), defaultKey);
    EXPECT_FALSE(node->Controller()->IsEnabled());
    // The helper is looked up one frame after the end, which leaves room for a removal that takes
    // effect late.
    Frames(1);
    EXPECT_EQ(Helper(), nullptr);
    // The fixture installs the mode callback after its own switch to the default node, so the list
    // holds just the way out and the way back.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{defaultKey, trackKey}, {trackKey, defaultKey}}));
}

TEST_F(TrackNodeTest, SamePathRerunsCallbacksAndATrackChainedFromItsOwnCallback) {
    std::vector<std::string> ends;
    Manager::MainCameraRunTrack(
        "Cameras/Line.prefab", [&] { ends.push_back("first"); }, nullptr, false);
    // Kept to show by identity that the second run reuses the loaded track.
    Engine::GameObject* track = node->TrackGo();
    Frames(30);
    // The same path again: no reload, back to position 0 with the new callback.
    Manager::MainCameraRunTrack(
        "Cameras/Line.prefab", [&] { ends.push_back("second"); }, nullptr, false);
    EXPECT_EQ(node->TrackGo(), track);
    Frames(1);
    // One frame of a 4 s run is about 1/120, or 0.008. Without the reset the camera would carry on
    // from where 30 frames had brought it.
    EXPECT_LT(node->Controller()->RelativePosition(), 0.02f);
    Frames(kRunFrames);
    // A callback: no switch back, the script decides.
    EXPECT_EQ(ends, (std::vector<std::string>{"second"}));
    EXPECT_EQ(ActiveKey(), trackKey);

    // Chained from inside the end callback, the next run keeps its callback, listener and helper.
    Manager::MainCameraRunTrack(
        "Cameras/Line.prefab",
        [&] {
            ends.push_back("third");
            Manager::MainCameraRunTrack(
                "Cameras/Line.prefab", [&] { ends.push_back("chained"); }, nullptr, false);
        },
        nullptr, false);
    // The third run ends about five frames before this returns, so the chained one has barely
    // started and its end isn't logged yet.
    Frames(kRunFrames);
    EXPECT_EQ(ends, (std::vector<std::string>{"second", "third"}));
    // One listener means that cleaning up the finished run neither removed the chained run's
    // listener nor left the old one beside it.
    EXPECT_EQ(node->Controller()->EndReachedListenerCount(), 1);
    // A helper removal left over from the finished run would show on this frame; the helper of the
    // chained run has to survive it.
    Frames(1);
    EXPECT_NE(Helper(), nullptr);
    Frames(kRunFrames);
    EXPECT_EQ(ends, (std::vector<std::string>{"second", "third", "chained"}));
}

TEST_F(TrackNodeTest, FramesPlayerLockAndEditorMode) {
    Engine::GameObject& player = Engine::GameObject::Create("Player");
    player.GetTransform().SetPosition({5, 0, 5});
    Manager::SetNowPlayer(&player);
    // An unusual position, so that a root moved by the run would be noticed.
    node->TrackRoot()->GetTransform().SetPosition({1, 2, 3});
    // Without editor mode the track root stays; world mode puts the frame on the origin.
    Manager::MainCameraRunTrack("Cameras/Line.prefab", nullptr, nullptr, false);
    EXPECT_EQ(node->TrackRoot()->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(node->relativeGo->GetTransform().Position(), Vector3::Zero());

    // Player lock: the frame follows the trigger's position, keeping the start rotation.
    Engine::GameObject& trigger = Engine::GameObject::Create("Trigger");
    trigger.GetTransform().SetPosition({0, 0, 10});
    trigger.GetTransform().SetEulerAngles({0, 90, 0});
    // Set on the spline already loaded. Running the same path again doesn't reload it, so the mode
    // is still in place when the next run reads it.
    TrackSpline()->positionMode = TrackRelativeMode::PlayerLockMode;
    Manager::MainCameraRunTrack("Cameras/Line.prefab", nullptr, &trigger.GetTransform(), true);
    EXPECT_EQ(node->TrackRoot()->GetTransform().Position(), (Vector3{5, 0, 5})); // on the player
    // Taken while the trigger has a yaw of 90. The trigger then moves and turns, and just the move
    // may reach the frame.
    const Engine::Quaternion start = node->relativeGo->GetTransform().Rotation();
    trigger.GetTransform().SetPosition({0, 0, 20});
    trigger.GetTransform().SetEulerAngles({0, 0, 0});
    Frames(2);
    EXPECT_EQ(node->relativeGo->GetTransform().Position(), (Vector3{0, 0, 20}));
    EXPECT_EQ(node->relativeGo->GetTransform().Rotation(), start);

    // Stopping early drops the track and switches back.
    Manager::MainCameraStopTrack(0);
    EXPECT_EQ(node->TrackGo(), nullptr);
    EXPECT_EQ(ActiveKey(), defaultKey);
}

TEST_F(TrackNodeTest, APreviewTrackIsPlacedNotPlayed) {
    Manager::MainCameraPreviewTrackInit("Cameras/Line.prefab", nullptr, 0);
    EXPECT_EQ(ActiveKey(), trackKey);
    // Set takes an absolute position along the track, while the warp below is added to it: 0.3 +
    // 0.2 = 0.5.
    Manager::MainCameraPreviewTrackSet(0.3f);
    const Vector3 at = node->nodeGo->GetTransform().LocalPosition();
    EXPECT_EQ(at, TrackSpline()->PointAt(0.3f));
    Manager::MainCameraPreviewTrackWarp(0.2f);
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.5f, 1e-5);
    // Long enough for a real run to finish, so an unchanged position and node show that the
    // preview isn't playing.
    Frames(kRunFrames);
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.5f, 1e-5);
    EXPECT_EQ(ActiveKey(), trackKey);
    Manager::MainCameraPreviewTrackClear();
    EXPECT_EQ(ActiveKey(), defaultKey);
    EXPECT_EQ(node->TrackGo(), nullptr);
}

TEST_F(TrackNodeTest, ThePreviewTurnsTheModelBySwipesAndMovesTheCameraByPinches) {
    using TouchKit::Gesture::TouchGestures;
    // The pinch tests pass finger -1 and two touches; the swipe tests vary finger and touch count
    // to see which gestures are ignored.
    auto gesture = [](int finger, int count, float dx, float pinch) {
        auto g = std::make_shared<TouchKit::Gesture::Gesture>();
        g->fingerIndex = finger;
        g->touchCount = count;
        g->deltaPosition = {dx, 0};
        g->deltaPinch = pinch;
        return g;
    };
    Engine::GameObject& model = Engine::GameObject::Create("Model");
    // Enabled before the preview starts: no drag handlers until it is enabled again.
    auto& preview = Engine::GameObject::Create("Preview").AddComponent<BrixFramework::RolePreviewControl>();
    preview.SetPreviewTrack("Cameras/Line.prefab", &model.GetTransform(), 0.2f);
    EXPECT_EQ(ActiveKey(), trackKey);
    EXPECT_EQ(TouchGestures::DragStart().Count(), 0);
    // Drag handlers are added on enabling when a preview is set, which wasn't so when the
    // component was created.
    preview.SetEnabled(false);
    preview.SetEnabled(true);
    EXPECT_EQ(TouchGestures::DragStart().Count(), 1);
    preview.OnDragStart(gesture(0, 1, 0, 0));
    // A second drag start moves the tracked finger from 0 to 1 and must not add a second swipe
    // handler, or one swipe would turn the model twice.
    preview.OnDragStart(gesture(1, 1, 0, 0)); // only the finger changes
    EXPECT_EQ(TouchGestures::Swipe().Count(), 1);
    preview.OnSwipe(gesture(1, 1, 320, 0)); // a quarter of the 1280-pixel width: -90 degrees
    preview.OnSwipe(gesture(0, 1, 320, 0)); // another finger
    preview.OnSwipe(gesture(1, 2, 320, 0)); // two fingers down
    // 320 / 1280 of a full turn is 90, negated and read back as 270. Had one of the two ignored
    // swipes counted, the angle would be 180; with both, 90.
    EXPECT_NEAR(model.GetTransform().LocalEulerAngles().y, 270, 1e-3);
    Frames(1);
    // The pinch step is scaled by the frame time, so a zero here would let the checks below pass
    // without any movement.
    const float dt = Engine::Time::DeltaTime();
    ASSERT_GT(dt, 0);
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.2f, 1e-5); // placed, not played
    preview.OnPinchOut(gesture(-1, 2, 0, 10));
    // At 1/30 s a pinch of 10 adds 0.0333, giving about 0.2333. Pinching in by the same amount
    // within the same frame takes off exactly that.
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.2f + dt * 10 * 0.1f, 1e-5);
    preview.OnPinchIn(gesture(-1, 2, 0, 10));
    EXPECT_NEAR(node->Controller()->RelativePosition(), 0.2f, 1e-5);
    // The model goes first, so clearing the preview has to work without it.
    Engine::Object::DestroyImmediate(&model);
    preview.ClearPreviewTrack();
    EXPECT_EQ(ActiveKey(), defaultKey);
    EXPECT_FALSE(preview.IsEnabled());
    EXPECT_EQ(TouchGestures::Swipe().Count(), 0);
    preview.OnPinchOut(gesture(-1, 2, 0, 10)); // no preview: nothing
}

TEST_F(TrackNodeTest, ALookAroundTurnsTheTrackFrameByDrags) {
    auto drag = [](int count, float dx) {
        auto g = std::make_shared<TouchKit::Gesture::Gesture>();
        g->touchCount = count;
        g->deltaPosition = {dx, 0};
        return g;
    };
    // The last argument decides when looking around starts: false enables it at once, true holds
    // it back until the track's end.
    Manager::MainCameraRunTrackWithFreeView("Cameras/Line.prefab", nullptr, false);
    auto* view = node->relativeGo->GetComponent<BrixFramework::FreeView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsEnabled());
    const float start = node->relativeGo->GetTransform().LocalEulerAngles().y;
    view->OnDragStart(drag(1, 0)); // the rig's camera is below the frame: it stays on
    view->OnDrag(drag(1, 320));
    view->OnDrag(drag(3, 320)); // three fingers: no turn
    // A quarter of the width adds 90 degrees here, with the opposite sign to the model preview.
    // Counting the three-finger drag would make it 180.
    EXPECT_NEAR(node->relativeGo->GetTransform().LocalEulerAngles().y, start + 90, 1e-3);
    // A new run switches it off; at the track's end it comes back.
    Manager::MainCameraRunTrackWithFreeView("Cameras/Line.prefab", nullptr, true);
    EXPECT_FALSE(view->IsEnabled());
    Frames(kRunFrames);
    EXPECT_TRUE(view->IsEnabled());
    auto& lone = Engine::GameObject::Create("Lone").AddComponent<BrixFramework::FreeView>();
    // This view has no camera below its object, so the first drag switches it off.
    lone.OnDragStart(drag(1, 0));
    EXPECT_FALSE(lone.IsEnabled());
}

TEST_F(TrackNodeTest, ScriptsRunTracksWithTheirCallback) {
    BoundLuaState lua;
    EXPECT_EQ(lua.Lua(R"(
        local M = BrixFramework.BrixCameraManager
        ended = 0
        M.MainCameraRunTrack('Cameras/Line.prefab', function() ended = ended + 1 end, nil, false)
        return tostring(M.GetCurCameraGroupTransform().parent ~= nil))"),
              "true");
    Frames(kRunFrames);
    EXPECT_EQ(lua.Lua("return tostring(ended)"), "1");
    // The script gave a callback, so the track node stays active until the stop below.
    EXPECT_EQ(ActiveKey(), trackKey);
    lua.Lua("BrixFramework.BrixCameraManager.MainCameraStopTrack(0)");
    EXPECT_EQ(ActiveKey(), defaultKey);
}

} // namespace
