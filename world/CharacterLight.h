#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace BrixFramework {

// Keeps its light beside the character the follow camera looks at, `Offset` away.
class CharacterLight : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CharacterLight"; }

    Engine::Vector3 Offset;

protected:
    void Update() override;
};

} // namespace BrixFramework
