#pragma once

#include "world/BaseTrigger.h"

namespace BrixFramework {

// A circle on the ground.
class CircleTrigger : public BaseTrigger {
public:
    CircleTrigger(int id, float centerX, float centerY, float radius) {
        SetData(id, centerX, centerY, radius);
    }

    float radiusSquare = 0;

    // Refills a pooled circle; the related controller stays.
    void SetData(int id, float centerX, float centerY, float radius);
    bool IsInTrigger(float x, float y) const override;
    int GetTriggerType() const override { return 1; }
};

} // namespace BrixFramework
