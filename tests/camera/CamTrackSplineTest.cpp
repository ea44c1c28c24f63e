/*
 * Exercises a Bezier spline's evaluation, its editing rules, and its survival through a template
 * copy and script calls. Points, rotations and modes are parallel data: each curve adds three
 * points, and modes are kept per knot, the points at index 0, 3, 6 and so on. One parameter from 0
 * to 1 runs over all curves together, so its meaning shifts when a curve is added. The target is a
 * child of the spline that is placed in the spline's local space.
 */
#include "camera/CamTrackSpline.h"

#include "camera/CameraFieldRegistration.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "support/BoundLuaState.h"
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
    // The default points lie at z = 10, 20, 30 and 40, so the middle is (10 + 3 * 20 + 3 * 30 +
    // 40) / 8 = 25.
    EXPECT_EQ(spline->GetLocalPoint(0.5f), (Vector3{0, 0, 25}));
    EXPECT_EQ(spline->GetLocalPoint(1), (Vector3{0, 0, 40}));
    // A parameter past the end is held at 1 instead of extrapolating.
    EXPECT_EQ(spline->GetLocalPoint(7), (Vector3{0, 0, 40}));
    EXPECT_EQ(spline->GetLocalDirection(0.3f), (Vector3{0, 0, 1}));
    spline->SetControlRotation(1, Quaternion::Euler({0, 90, 0}));
    // With four points on one curve, point 1 corresponds to t = 1/3, where its own rotation is
    // expected back.
    const Quaternion third = spline->GetLocalLookRotation(1.0f / 3);
    EXPECT_NEAR(Quaternion::Angle(third, spline->GetControlRotation(1)), 0, 0.05f); // a handle's orientation
    spline->AddCurve();
    EXPECT_EQ(spline->CurveCount(), 2);
    // Two curves split the parameter evenly, so 0.5 is the end of the first curve and the start of
    // the second.
    EXPECT_EQ(spline->GetLocalPoint(0.5f), spline->GetControlPoint(3)); // the shared knot
    float t = -1;
    // A step of 0.25 samples t = 0.5 itself, which is why t can be compared exactly. Its start
    // value of -1 shows whether the search wrote it.
    EXPECT_NEAR(spline->GetLocalNearestPoint(t, {0, 0, 40}, 0.25f), 0, 1e-4);
    EXPECT_EQ(t, 0.5f);

    Engine::GameObject& camera = Engine::GameObject::Create("PreviewCamera");
    camera.GetTransform().SetParent(&spline->GetTransform(), false);
    spline->Target = &camera.GetTransform();
    spline->SetTargetOnCurve(-0.2f);
    EXPECT_EQ(spline->TargetPosInCurve, 0);
    EXPECT_EQ(camera.GetTransform().LocalPosition(), (Vector3{0, 0, 10}));
    // 0.8 + 0.5 would be 1.3; the stored position stops at 1, which is the last of the seven
    // points.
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
    // Moving a knot shifts the handles on both sides by the same offset, so the shape around it is
    // kept.
    spline->SetControlPoint(3, spline->GetControlPoint(3) + Vector3{1, 0, 0});
    EXPECT_EQ(spline->GetControlPoint(2), (p2 + Vector3{1, 0, 0}));
    EXPECT_EQ(spline->GetControlPoint(4), (p4 + Vector3{1, 0, 0}));
    spline->SetControlPointMode(3, BezierControlPointMode::Mirrored);
    // Mirrored puts the opposite handle at the negated offset, here (2, -3, 4).
    spline->SetControlPoint(2, spline->GetControlPoint(3) + Vector3{-2, 3, -4});
    EXPECT_EQ(spline->GetControlPoint(4), (spline->GetControlPoint(3) + Vector3{2, -3, 4}));
    spline->SetControlPointMode(3, BezierControlPointMode::Aligned);
    spline->SetControlPoint(4, spline->GetControlPoint(3) + Vector3{0, 0, 6});
    const Vector3 handle = spline->GetControlPoint(2) - spline->GetControlPoint(3);
    // Aligned: the other handle turns onto the line and keeps its own length, |(-2, 3, -4)|.
    EXPECT_NEAR(handle.z, -std::sqrt(29.0f), 1e-4);
    EXPECT_NEAR(handle.x, 0, 1e-4);
    EXPECT_NEAR(handle.y, 0, 1e-4);
    // Removing the second curve also drops its mode: four points have two knots, at 0 and 3.
    spline->RemoveCurve();
    EXPECT_EQ(spline->ControlPointCount(), 4);
    EXPECT_EQ(spline->modes.size(), 2u);
}

TEST_F(CamTrackSplineTest, TemplatesKeepTheCurveDataAndScriptsDriveIt) {
    BrixFramework::CameraFieldRegistration::Register();
    spline->AddCurve();
    spline->SetControlRotation(4, Quaternion::Euler({0, 90, 0}));
    spline->SetControlPointMode(3, BezierControlPointMode::Mirrored);
    Engine::GameObject& camera = Engine::GameObject::Create("PreviewCamera");
    camera.GetTransform().SetParent(&spline->GetTransform(), false);
    spline->Target = &camera.GetTransform();
    // Written straight to the field, so the camera is not moved; only the stored value matters
    // here.
    spline->TargetPosInCurve = 0.25f;

    const Engine::Template stored(Engine::Template::Store(spline->GetGameObject()));
    auto* copy = stored.Instantiate().GetComponent<CamTrackSpline>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points, spline->points);
    EXPECT_EQ(copy->modes, spline->modes);
    ASSERT_EQ(copy->rotations.size(), 7u);
    // Compared by angle, since a stored rotation may come back with small rounding differences.
    EXPECT_NEAR(Quaternion::Angle(copy->rotations[4], spline->rotations[4]), 0, 1e-3);
    EXPECT_EQ(copy->TargetPosInCurve, 0.25f);
    ASSERT_TRUE(copy->Target);
    EXPECT_EQ(copy->Target->Parent(), &copy->GetTransform()); // the copy's own child

    // Stored modes beyond the points' knots are never enforced on missing handles.
    copy->modes.assign(4, BezierControlPointMode::Mirrored);
    // Four points have two knots, so two of the four modes are surplus. Knot 3 is Mirrored and its
    // outer handle would be index 4, which does not exist; moving the knot must not create it.
    copy->points.resize(4);
    copy->SetControlPoint(3, {0, 0, 50});
    EXPECT_EQ(copy->ControlPointCount(), 4);

    BoundLuaState lua;
    lua.SetGlobal("spline", spline);
    // The original spline still has two curves, hence 7 and 2, and its shared knot at z = 40. The
    // nearest point search returns the distance and then t, as two results. Changing the mode at 6
    // leaves knot 3 Mirrored, the target position 2 is held at 1, and the free Bezier function
    // gives 1.5 halfway from 0 to 3.
    EXPECT_EQ(lua.Lua(R"(
        local p = spline:GetLocalPoint(0.5)
        local distance, t = spline:GetLocalNearestPoint(0, p, 0.25)
        spline:SetControlPointMode(6, BezierControlPointMode.Aligned)
        spline:SetTargetOnCurve(2)
        local V = Engine.Vector3.New
        local b = Bezier.GetPoint(V(0, 0, 0), V(0, 0, 1), V(0, 0, 2), V(0, 0, 3), 0.5)
        return table.concat({spline.ControlPointCount, spline.CurveCount, p.z, distance, t,
            tostring(spline:GetControlPointMode(3) == BezierControlPointMode.Mirrored), spline.TargetPosInCurve,
            tostring(spline.Target == spline.transform:GetChild(0)), b.z}, ","))"),
              "7,2,40,0,0.5,true,1,true,1.5");
}

} // namespace
