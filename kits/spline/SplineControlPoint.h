#pragma once

#include "engine/core/Behaviour.h"

// A control point of the spline on its parent object; its transform gives the point's world pose.
class SplineControlPoint : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SplineControlPoint"; }

    // Seconds spent on the segment that starts here, on a time-controlled spline; on the last point, the
    // track's return time.
    float SegmentTime = 0;
};
