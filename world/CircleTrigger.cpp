/*
 * Tests points against a circle by squared distance, which avoids a square root.
 */
#include "world/CircleTrigger.h"

namespace BrixFramework {

void CircleTrigger::SetData(int id, float centerX, float centerY, float radius) {
    Id = id;
    center = {centerX, centerY};
    radiusSquare = radius * radius;
}

bool CircleTrigger::IsInTrigger(float x, float y) const {
    const float dx = x - center.x;
    const float dz = y - center.y;
    // The rim counts as inside: radius 5 stores 25, and an offset of (3, 4) gives 25.
    return dx * dx + dz * dz <= radiusSquare;
}

} // namespace BrixFramework
