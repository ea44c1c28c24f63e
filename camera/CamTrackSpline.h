#pragma once

#include "camera/BezierControlPointMode.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace BrixFramework {

// A piecewise cubic Bezier curve with one orientation per control point, in the component's local space,
// that places a target (a child of its object) at a parameter 0..1 along it. Points 3k are knots shared
// by neighbouring curves; the others are handles, held to their knot's mode.
class CamTrackSpline : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CamTrackSpline"; }

    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }

    Engine::Vector3 GetLocalPoint(float t) const;
    Engine::Vector3 GetPoint(float t) const { return GetTransform().TransformPoint(GetLocalPoint(t)); }
    Engine::Vector3 GetLocalVelocity(float t) const;
    Engine::Vector3 GetVelocity(float t) const {
        return GetTransform().TransformDirection(GetLocalVelocity(t));
    }
    Engine::Vector3 GetLocalDirection(float t) const;
    Engine::Vector3 GetDirection(float t) const;
    // Steps evenly over all point intervals, handles included.
    Engine::Quaternion GetLocalLookRotation(float t) const;
    Engine::Quaternion GetLookRotation(float t) const {
        return GetTransform().Rotation() * GetLocalLookRotation(t);
    }
    // The sampled parameter nearest to `pos` (local space), every `step`; its distance.
    float GetLocalNearestPoint(float& tResult, Engine::Vector3 pos, float step) const;

    void AlignTargetOnCurve();
    void SetTargetOnCurve(float initT);
    void MoveTargetOnCurve(float dt);

    Engine::Vector3 GetControlPoint(int i) const { return points.at(static_cast<size_t>(i)); }
    // Moving a knot moves its handles with it.
    void SetControlPoint(int i, Engine::Vector3 point);
    Engine::Quaternion GetControlRotation(int i) const { return rotations.at(static_cast<size_t>(i)); }
    void SetControlRotation(int i, Engine::Quaternion rotation) {
        rotations.at(static_cast<size_t>(i)) = rotation;
    }
    BezierControlPointMode GetControlPointMode(int i) const {
        return modes.at(static_cast<size_t>((i + 1) / 3));
    }
    void SetControlPointMode(int i, BezierControlPointMode mode);
    void AddCurve();
    // Keeps at least one curve.
    void RemoveCurve();
    void Reset();

    std::vector<Engine::Vector3> points;
    std::vector<Engine::Quaternion> rotations;
    std::vector<BezierControlPointMode> modes;
    Engine::Ref<Engine::Transform> Target;
    float TargetPosInCurve = 0;

protected:
    void OnEnable() override;

private:
    // The first point of the curve for `t` and the parameter on it.
    std::pair<size_t, float> Segment(float t) const;
    void EnforceMode(int index);
};

} // namespace BrixFramework
