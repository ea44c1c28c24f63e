#pragma once

#include "world/BaseTrigger.h"

namespace BrixFramework {

// A rectangle on the ground turned about the vertical axis.
class Box2DTrigger : public BaseTrigger {
public:
    Box2DTrigger(int id, float centerX, float centerY, float width, float height, float angle) {
        SetData(id, centerX, centerY, width, height, angle);
    }

    float halfWidth = 0;
    float halfHeight = 0;
    float cosAngle = 1;
    float sinAngle = 0;

    // Refills a pooled box; the angle is in degrees. The related controller stays.
    void SetData(int id, float centerX, float centerY, float width, float height, float angle);
    bool IsInTrigger(float x, float y) const override;
    int GetTriggerType() const override { return 2; }
};

} // namespace BrixFramework
