#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// An on-screen number keypad.
class NumberKeyboard : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "NumberKeyboard"; }

    static void RegisterFields();
};

} // namespace Quern::UI
