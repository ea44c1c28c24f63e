#pragma once

#include "engine/core/Behaviour.h"

namespace BrixFramework {

// Chat lines flying across the screen.
class BulletScreen : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BulletScreen"; }

    static void RegisterFields();
};

} // namespace BrixFramework
