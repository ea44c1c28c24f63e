/*
 * Overrides the per-frame step to run just the inherited touch pass, leaving out mouse and
 * keyboard handling.
 */
#pragma once

#include "engine/ui/events/StandaloneInputModule.h"

namespace Engine {

// Touches only.
class TouchInputModule : public StandaloneInputModule {
public:
    std::string_view TypeName() const override { return "TouchInputModule"; }

    void Process() override { ProcessTouches(); }
};

} // namespace Engine
