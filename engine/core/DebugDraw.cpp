/*
 * Stores debug lines with an expiry in scaled time and filters them when read.
 */
#include "engine/core/DebugDraw.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void DebugDraw::AddLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    double now = Time::TimeExact();
    // Expired lines are freed only here; Lines skips them without erasing.
    std::erase_if(lines, [now](const Line& l) { return l.until < now; });
    // Negative durations count as 0. Added at 2.0 for 0.5, a line still shows at exactly 2.5.
    lines.push_back({start, end, color, now + (duration > 0 ? duration : 0), depthTest});
}

std::vector<DebugDraw::Line> DebugDraw::Lines() {
    double now = Time::TimeExact();
    std::vector<Line> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [now](const Line& l) { return l.until >= now; });
    return out;
}

} // namespace Engine

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Engine::DebugDraw", [] { Engine::DebugDraw::Reset(); });

} // namespace
