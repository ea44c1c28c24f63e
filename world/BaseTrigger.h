#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"

namespace BrixFramework {

class TriggerController;

// A shape on the ground plane (world x and z) that the player's position is tested against.
class BaseTrigger {
public:
    virtual ~BaseTrigger() = default;

    int Id = 0;
    Engine::Vector2 center;
    Engine::Ref<TriggerController> relateCtrl;

    // y is the world z; edges count as inside.
    virtual bool IsInTrigger(float x, float y) const = 0;
    virtual int GetTriggerType() const = 0;
};

} // namespace BrixFramework
