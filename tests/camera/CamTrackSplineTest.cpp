#include "camera/CamTrackSpline.h"

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using BrixFramework::BezierControlPointMode;
using BrixFramework::CamTrackSpline;
using Engine::Quaternion;
using Engine::Vector3;

// A spline enabled without data, so it starts with the four default points along +Z.
class CamTrackSplineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        spline = &Engine::GameObject::Create("Track").AddComponent<CamTrackSpline>();
    }
    CamTrackSpline* spline = nullptr;
};

TEST_F(CamTrackSplineTest, PointsAndOrientationsAlongOneAndTwoCurves) {
    ASSERT_EQ(spline->ControlPointCount(), 4);
    EXPECT_EQ(spline->GetLocalPoint(0.5f), (Vector3{0, 0, 25}));
    EXPECT_EQ(spline->GetLocalPoint(1), (Vector3{0, 0, 40}));
    EXPECT_EQ(spline->GetLocalPoint(7), (Vector3{0, 0, 40}));
    EXPECT_EQ(spline->GetLocalDirection(0.3f), (Vector3{0, 0, 1}));
    spline->SetControlRotation(1, Quaternion::Euler({0, 90, 0}));
    const Quaternion third = spline->GetLocalLookRotation(1.0f / 3);
    EXPECT_NEAR(Quaternion::Angle(third, spline->GetControlRotation(1)), 0, 0.05f); // a handle's orientation
    spline->AddCurve();
    EXPECT_EQ(spline->CurveCount(), 2);
    EXPECT_EQ(spline->GetLocalPoint(0.5f), spline->GetControlPoint(3)); // the shared knot
    float t = -1;
    EXPECT_NEAR(spline->GetLocalNearestPoint(t, {0, 0, 40}, 0.25f), 0, 1e-4);
    EXPECT_EQ(t, 0.5f);

    Engine::GameObject& camera = Engine::GameObject::Create("PreviewCamera");
    camera.GetTransform().SetParent(&spline->GetTransform(), false);
    spline->Target = &camera.GetTransform();
    spline->SetTargetOnCurve(-0.2f);
    EXPECT_EQ(spline->TargetPosInCurve, 0);
    EXPECT_EQ(camera.GetTransform().LocalPosition(), (Vector3{0, 0, 10}));
    spline->SetTargetOnCurve(0.8f);
    spline->MoveTargetOnCurve(0.5f);
    EXPECT_EQ(spline->TargetPosInCurve, 1);
    EXPECT_EQ(camera.GetTransform().LocalPosition(), spline->GetControlPoint(6));
}

TEST_F(CamTrackSplineTest, KnotsCarryTheirHandlesAndModesHoldThem) {
    spline->RemoveCurve(); // a single curve stays
    EXPECT_EQ(spline->CurveCount(), 1);
    spline->AddCurve();
    const Vector3 p2 = spline->GetControlPoint(2);
    const Vector3 p4 = spline->GetControlPoint(4);
    spline->SetControlPoint(3, spline->GetControlPoint(3) + Vector3{1, 0, 0});
    EXPECT_EQ(spline->GetControlPoint(2), (p2 + Vector3{1, 0, 0}));
    EXPECT_EQ(spline->GetControlPoint(4), (p4 + Vector3{1, 0, 0}));
    spline->SetControlPointMode(3, BezierControlPointMode::Mirrored);
    spline->SetControlPoint(2, spline->GetControlPoint(3) + Vector3{-2, 3, -4});
    EXPECT_EQ(spline->GetControlPoint(4), (spline->GetControlPoint(3) + Vector3{2, -3, 4}));
    spline->SetControlPointMode(3, BezierControlPointMode::Aligned);
    spline->SetControlPoint(4, spline->GetControlPoint(3) + Vector3{0, 0, 6});
    const Vector3 handle = spline->GetControlPoint(2) - spline->GetControlPoint(3);
    // Aligned: the other handle turns onto the line and keeps its own length, |(-2, 3, -4)|.
    EXPECT_NEAR(handle.z, -std::sqrt(29.0f), 1e-4);
    EXPECT_NEAR(handle.x, 0, 1e-4);
    EXPECT_NEAR(handle.y, 0, 1e-4);
    spline->RemoveCurve();
    EXPECT_EQ(spline->ControlPointCount(), 4);
    EXPECT_EQ(spline->modes.size(), 2u);
}

} // namespace
