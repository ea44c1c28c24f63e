#pragma once

#include "engine/ui/PointerInputModule.h"

namespace Engine {

// Touches when there are any, otherwise the mouse with its three buttons and wheel.
class StandaloneInputModule : public PointerInputModule {
public:
    std::string_view TypeName() const override { return "StandaloneInputModule"; }

    void Process() override;

protected:
    void ProcessTouches();
    void ProcessMouse();
};

} // namespace Engine
