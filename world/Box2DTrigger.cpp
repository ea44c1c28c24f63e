/*
 * Tests a ground point against a turned rectangle by rotating the point's offset into the
 * rectangle's own axes, using a sine and cosine computed once in SetData.
 */
#include "world/Box2DTrigger.h"

#include <cmath>

namespace BrixFramework {

void Box2DTrigger::SetData(int id, float centerX, float centerY, float width, float height, float angle) {
    Id = id;
    center = {centerX, centerY};
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    // Degrees to radians by 57.3, as the placed content was made with.
    const float radians = angle / 57.3f;
    cosAngle = std::cos(radians);
    sinAngle = std::sin(radians);
}

bool Box2DTrigger::IsInTrigger(float x, float y) const {
    const float dx = x - center.x;
    const float dz = y - center.y;
    // At about 90 degrees, an offset of (0, 3) is measured as 3 against halfWidth.
    return std::abs(dx * cosAngle - dz * sinAngle) <= halfWidth &&
           std::abs(dz * cosAngle + dx * sinAngle) <= halfHeight;
}

} // namespace BrixFramework
