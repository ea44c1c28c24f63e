#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "kits/spline/SplineControlPoint.h"
#include "kits/spline/TrackRelativeMode.h"

#include <utility>
#include <vector>

// A curve through the control points on the object's children, in sibling order: a Catmull-Rom curve
// through their world positions (the end points repeated outwards), with the rotation turning from one
// point's world rotation to the next along each segment. Positions along it run 0..1. The point list and
// the time-controlled values are rebuilt by Refresh after MarkForFullRebuild, and first before the
// spline's first frame; the curve itself follows the points' transforms as they move.
class Spline : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Spline"; }

    TrackRelativeMode positionMode = TrackRelativeMode::WorldMode;
    // Positions map to segments by their times instead of evenly.
    bool TimeControlled = false;

    void MarkForFullRebuild() { dirty = true; }
    void Refresh();
    bool IsInitialized() const { return initialized; }
    // Counts the rebuilds, so followers see a refresh.
    int Revision() const { return revision; }

    const std::vector<Engine::Ref<SplineControlPoint>>& ControlPoints() const { return points; }
    // Consecutive pairs of control points.
    int SegmentCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }
    // The sum of the segments' times.
    float TimeControlledDuration() const { return duration; }
    // The last control point's time.
    float TimeControlledReturnTime() const { return returnTime; }
    // Per segment, the running sum of times up to its end over the duration, 0..1; time-controlled only.
    const std::vector<float>& SegmentEnds() const { return ends; }

    // The segment a position (clamped to 0..1) falls in, and the fraction of the way along it.
    std::pair<int, float> SegmentAt(float position) const;
    // The position where the segment starting at control point `index` begins.
    float ControlPointPosition(int index) const;

    // World pose at a position; the origin and no rotation without control points.
    Engine::Vector3 PointAt(float position) const;
    Engine::Quaternion RotationAt(float position) const;

protected:
    void Awake() override { dirty = true; }
    void Start() override { Refresh(); }

private:
    Engine::Vector3 PointPosition(int index) const;

    std::vector<Engine::Ref<SplineControlPoint>> points;
    std::vector<float> ends;
    float duration = 0;
    float returnTime = 0;
    int revision = 0;
    bool dirty = true;
    bool initialized = false;
};
