#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace BrixFramework {

// Sums the distance its object moves, frame by frame, while enabled.
class CharacterMoveRecorder : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CharacterMoveRecorder"; }

    Engine::Vector3 prePosition;
    float moveDistance = 0;

    // Sum 0, counted from where the object stands now.
    void Reset();

protected:
    void Update() override;
};

} // namespace BrixFramework
