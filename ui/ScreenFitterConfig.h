#pragma once

#include "engine/core/Behaviour.h"

namespace Quern::UI {

// Per-object settings of the window manager's screen fitting.
class ScreenFitterConfig : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ScreenFitterConfig"; }

    // Left alone by the horizontal inset.
    bool AdjustImmutable = false;
    // On a window root: the window is deactivated while it is fitted.
    bool HideMode = false;

    static void RegisterFields();
};

} // namespace Quern::UI
