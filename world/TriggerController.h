#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace BrixFramework {

// Turns its object's box or sphere collider into a 2D trigger of the trigger system while enabled, and
// receives its enter and exit calls.
class TriggerController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TriggerController"; }

    int triggerID = 0;
    Engine::Ref<Engine::Collider> relateCollider;

    virtual void TriggerEnterCallback() {}
    virtual void TriggerExitCallback() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BrixFramework
