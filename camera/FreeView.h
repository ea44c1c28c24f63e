#pragma once

#include "engine/core/Behaviour.h"
#include "kits/touch/Gesture.h"

namespace BrixFramework {

// Turns its object about its local up axis while a finger drags: one full turn per screen width.
class FreeView : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BrixFramework.FreeView"; }

    // Switches itself off when no camera is below its object.
    void OnDragStart(const TouchKit::Gesture::GesturePtr& gesture);
    void OnDrag(const TouchKit::Gesture::GesturePtr& gesture);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BrixFramework
