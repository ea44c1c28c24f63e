/*
 * Checks how a spline maps a relative position from 0 to 1 to a point, and how a controller moves
 * its object along that spline. The fixture builds both but leaves them unconnected: a controller
 * test calls SetSpline and then runs frames. The first of these frames starts the run, and later
 * ones advance the position until it reaches 1 and the end event is raised. The test that queries
 * the spline directly runs no frame, so it calls Refresh itself.
 */
#include "engine/core/GameObject.h"
#include "kits/spline/Spline.h"
#include "kits/spline/SplineController.h"
#include "support/EngineFixture.h"

#include <vector>

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Four control points one unit apart along x with segment times 1, 2 and 1 and a return time of 0.5; the
// controller's object hangs under a frame at (10, 0, 0).
class SplineFollowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject& track = GameObject::Create("Track");
        spline = &track.AddComponent<Spline>();
        // A point's time belongs to the segment that starts there, so the last entry is the return
        // time and not part of the duration: 1 + 2 + 1 = 4.
        const float times[] = {1, 2, 1, 0.5f};
        for (int i = 0; i < 4; ++i) {
            GameObject& point = GameObject::Create("Point");
            point.GetTransform().SetParent(&track.GetTransform(), false);
            point.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
            point.GetTransform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
            point.AddComponent<SplineControlPoint>().SegmentTime = times[i];
        }
        GameObject& frame = GameObject::Create("Frame");
        // The offset of 10 keeps local and world x apart, so a pose written in the wrong space
        // shows up.
        frame.GetTransform().SetPosition({10, 0, 0});
        GameObject& camera = GameObject::Create("Camera");
        camera.GetTransform().SetParent(&frame.GetTransform(), false);
        controller = &camera.AddComponent<SplineController>();
    }

    float LocalX() const { return controller->GetTransform().LocalPosition().x; }

    Spline* spline = nullptr;
    SplineController* controller = nullptr;
};

TEST_F(SplineFollowTest, SegmentsByTimeOrEvenly) {
    spline->TimeControlled = true;
    spline->Refresh();
    EXPECT_FLOAT_EQ(spline->TimeControlledDuration(), 4);
    EXPECT_FLOAT_EQ(spline->TimeControlledReturnTime(), 0.5f);
    EXPECT_EQ(spline->SegmentEnds(), (std::vector<float>{0.25f, 0.75f, 1}));
    struct Case {
        bool timed;
        float position;
        int segment;
        float fraction;
        float x; // evenly spaced points in a line: the curve runs straight through them
    };
    // A position on a boundary belongs to the segment before it, with fraction 1, and positions
    // outside 0 to 1 are clamped. Timed, 0.125 is half of the first quarter, so x is 0.5. Evenly
    // spaced, 0.25 * 3 = 0.75 of the first segment.
    const Case cases[] = {
        {true, 0.5f, 1, 0.5f, 1.5f},  {true, 0.125f, 0, 0.5f, 0.5f},   {true, 0.25f, 0, 1, 1},
        {true, 1, 2, 1, 3},           {true, 1.5f, 2, 1, 3},           {true, -1, 0, 0, 0},
        {false, 0.5f, 1, 0.5f, 1.5f}, {false, 0.25f, 0, 0.75f, 0.75f}, {false, 1, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.timed ? "timed " : "even ") << c.position);
        spline->TimeControlled = c.timed;
        spline->MarkForFullRebuild();
        spline->Refresh();
        auto [segment, fraction] = spline->SegmentAt(c.position);
        EXPECT_EQ(segment, c.segment);
        EXPECT_NEAR(fraction, c.fraction, 1e-5);
        EXPECT_NEAR(spline->PointAt(c.position).x, c.x, 1e-5);
    }
    spline->TimeControlled = true;
    spline->MarkForFullRebuild();
    spline->Refresh();
    EXPECT_FLOAT_EQ(spline->ControlPointPosition(2), 0.75f);
    EXPECT_FLOAT_EQ(spline->ControlPointPosition(0), 0);
    // Position 0.5 is halfway through the middle segment, between the yaws 30 and 60.
    EXPECT_NEAR(spline->RotationAt(0.5f).EulerAngles().y, 45, 1e-3);
}

TEST_F(SplineFollowTest, ATimedRunTakesItsDurationAndEndsOnce) {
    spline->TimeControlled = true;
    controller->SetSpline(spline);
    int ends = 0;
    controller->AddEndReachedOnce([&](SplineController&) { ++ends; });
    controller->ReStart(); // waits for the spline's first refresh
    EXPECT_FALSE(controller->IsPlaying());
    Frames(1);
    EXPECT_TRUE(controller->IsPlaying());
    // One run in 4 s is 1/4 a second. The starting frame adds no progress, so the next 60 frames
    // give 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(controller->speed, 0.25f);
    Frames(60); // 2 s
    EXPECT_NEAR(controller->RelativePosition(), 0.5f, 1e-4);
    // The spline's world pose is the object's local pose, in the frame's space.
    EXPECT_NEAR(LocalX(), 1.5f, 1e-3);
    EXPECT_NEAR(controller->GetTransform().Position().x, 11.5f, 1e-3);
    // Sixty frames reach the end; the other ten would expose a second end event.
    Frames(70);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_FLOAT_EQ(controller->RelativePosition(), 1);
    EXPECT_EQ(controller->EndReachedListenerCount(), 0);
}

TEST_F(SplineFollowTest, PrepareWarpApplyAndTheEndEvent) {
    controller->SetSpline(spline);
    Frames(1);
    EXPECT_TRUE(controller->IsPlaying()); // started on its first frame
    controller->Stop();
    controller->PlayAutomatically = false;
    controller->InitialPosition = 0.3f;
    controller->Prepare();
    EXPECT_FALSE(controller->IsPlaying());
    // The three segments share the range evenly here: 0.3 * 3 = 0.9. Warp adds to the position, so
    // 0.3 + 0.5 = 0.8 gives 2.4, and going past the end stops at 1.
    EXPECT_NEAR(LocalX(), 0.9f, 1e-4);
    controller->Warp(0.5f);
    EXPECT_NEAR(LocalX(), 2.4f, 1e-4);
    controller->Warp(5);
    EXPECT_FLOAT_EQ(controller->RelativePosition(), 1);
    controller->SetRelativePosition(0.5f);
    controller->Apply();
    EXPECT_NEAR(LocalX(), 1.5f, 1e-4);

    // A listener that replaces the event while it is raised, and a run without an event.
    int ends = 0;
    controller->ResetEndReached();
    controller->AddEndReachedOnce([&](SplineController& c) {
        ++ends;
        c.ResetEndReached();
        c.AddEndReachedOnce([&](SplineController&) { ends += 10; });
    });
    // One frame at this speed passes the end from anywhere on the spline. The listener added
    // during the raise must not run in it, or ends would be 11.
    controller->speed = 100;
    controller->Play();
    Frames(1);
    EXPECT_EQ(ends, 1);
    controller->ClearEndReached();
    // Added after the clear, this listener is not called, yet the run still ends and stops.
    controller->AddEndReachedOnce([&](SplineController&) { ends += 100; });
    controller->SetRelativePosition(0);
    controller->Play();
    Frames(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(controller->IsPlaying());

    // Disabled, it stays put.
    controller->SetRelativePosition(0);
    controller->Play();
    // Speed is still 100, so a single step would already take the position to 1.
    controller->SetEnabled(false);
    Frames(2);
    EXPECT_FLOAT_EQ(controller->RelativePosition(), 0);
}

TEST_F(SplineFollowTest, AZeroDurationEndsOnTheNextStep) {
    // The times are zeroed before the first frame, so the run starts with a duration of 0, for
    // which 1 / duration is not finite. It must still finish at 1 and raise its event once.
    for (auto* point : spline->GetGameObject().GetComponentsInChildren<SplineControlPoint>()) {
        point->SegmentTime = 0;
    }
    spline->TimeControlled = true;
    controller->SetSpline(spline);
    int ends = 0;
    controller->AddEndReachedOnce([&](SplineController&) { ++ends; });
    controller->ReStart();
    Frames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(controller->RelativePosition(), 1);
}

} // namespace
