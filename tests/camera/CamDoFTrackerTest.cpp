/*
 * Checks how the tracker turns the distance between camera and target into depth of field
 * settings, first as a plain calculation and then through running frames. The fixture puts an
 * orbit, a follow controller and the tracker on the profile's camera object, and both tests work
 * on that one set. The second test takes its expected values from SettingsAt, which the first test
 * pins to numbers, so read a failure of the first before one of the second.
 */
#include "camera/CamDoFTracker.h"

#include "camera/CameraController.h"
#include "camera/FreeForm.h"
#include "render/postfx/PostFxFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using PostProcessing::DepthOfFieldModel;
using Varlow::CamDoFTracker;

class CamDoFTrackerTest : public PostFxFixture {
protected:
    // The components are added while the object is inactive, so the tracker is first enabled with
    // the orbit and the follow target already in place.
    void SetUp() override {
        PostFxFixture::SetUp();
        Engine::GameObject& go = cam->GetGameObject();
        go.SetActive(false);
        orbit = &go.AddComponent<Varlow::FreeForm>();
        follow = &go.AddComponent<Varlow::CameraController>();
        tracker = &go.AddComponent<CamDoFTracker>();
        player = &Engine::GameObject::Create("Player").GetTransform();
        follow->target = player;
        go.SetActive(true);
    }
    Varlow::FreeForm* orbit = nullptr;
    Varlow::CameraController* follow = nullptr;
    CamDoFTracker* tracker = nullptr;
    Engine::Transform* player = nullptr;
};

TEST_F(CamDoFTrackerTest, SettingsFollowTheDistanceToTheTarget) {
    struct Case {
        float d, focus, aperture;
    };
    // Orbit range 12..20; the profile's own settings are the defaults (10, 5.6).
    const Case cases[] = {
        {5, 2, 2.2f},
        {12, 2, 2.2f},
        {16, 3, 2.5f},
        {20, 4, 2.8f},
        {30, 10 + (4 - 10) * std::exp(-1.0f), 5.6f + (2.8f - 5.6f) * std::exp(-1.0f)},
    };
    // At 16 the distance is halfway through 12..20, so focus is 2 + (4 - 2) * 0.5 = 3 and aperture
    // 2.2 + 0.6 * 0.5 = 2.5. Nearer than 12 the near pair holds. At 30 the gap to the profile's
    // own values has shrunk to exp(-1) of its size, which gives a focus of about 7.79.
    for (const Case& c : cases) {
        const DepthOfFieldModel::Settings s = tracker->SettingsAt(c.d, 12, 20);
        EXPECT_NEAR(s.focusDistance, c.focus, 1e-5) << c.d;
        EXPECT_NEAR(s.aperture, c.aperture, 1e-5) << c.d;
        EXPECT_FLOAT_EQ(s.focalLength, 50);
    }
}

TEST_F(CamDoFTrackerTest, EnablingSwitchesDepthOfFieldOnAndFramesWriteIt) {
    EXPECT_TRUE(pp->IsEnabled());
    EXPECT_TRUE(Profile().depthOfField.enabled());
    EXPECT_FLOAT_EQ(tracker->beginSet.focusDistance, 10);
    Frames(2);
    // Measured after the frames, because the follow controller may have moved the camera.
    const float d = Engine::Vector3::Distance(cam->GetTransform().Position(), player->Position());
    const DepthOfFieldModel::Settings expected =
        tracker->SettingsAt(d, orbit->MinDistance, orbit->MaxDistance);
    EXPECT_FLOAT_EQ(Profile().depthOfField.settings().focusDistance, expected.focusDistance);
    EXPECT_FLOAT_EQ(tracker->curSet.aperture, expected.aperture);

    // Switched off by other code, the model is left alone.
    Profile().depthOfField.set_enabled(false);
    // A focus of 99 is far from the 2 to 10 the tracker produces, so a write during the next frame
    // would show.
    DepthOfFieldModel::Settings mark;
    mark.focusDistance = 99;
    Profile().depthOfField.set_settings(mark);
    Frames(1);
    EXPECT_FLOAT_EQ(Profile().depthOfField.settings().focusDistance, 99);
}

} // namespace
