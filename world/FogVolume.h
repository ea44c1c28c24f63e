#pragma once

#include "engine/core/Behaviour.h"
#include "world/FogParam.h"

namespace BrixFramework {

// A box of fog: the box collider on its object gives the shape; registered with the fog manager while
// enabled.
class FogVolume : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FogVolume"; }

    float transitionDist = 20;
    FogParam fogParam;

    // The edit-time check: start at 0 or more, end above start, transition at 1 or more; then an update.
    void Validate();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BrixFramework
