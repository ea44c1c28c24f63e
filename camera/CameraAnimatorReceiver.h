#pragma once

#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"

namespace BrixFramework {

// On the animated object of an animator node: the clip-end event "OnAnimOver" reaches the camera manager.
class CameraAnimatorReceiver : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    CameraAnimatorReceiver();
    std::string_view TypeName() const override { return "CameraAnimatorReceiver"; }

    void OnAnimOver();
};

} // namespace BrixFramework
