#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

namespace Quern::UI {

// Data a template may carry on a window; nothing reads it.
class UIWindowAsset : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIWindowAsset"; }

    std::string StringArgument;

    static void RegisterFields();
};

} // namespace Quern::UI
