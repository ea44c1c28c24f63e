#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// Floating message tips that rise one after another.
class MsgMovePool : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "MsgMovePool"; }

    static void RegisterFields();
};

} // namespace Quern::UI
