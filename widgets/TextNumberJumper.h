#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// A number that rolls to its new value.
class TextNumberJumper : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TextNumberJumper"; }

    static void RegisterFields();
};

} // namespace Quern::UI
