#pragma once

#include "engine/core/Behaviour.h"

namespace BrixProfile {

// Marks a scene object for the developer's scene view; does nothing itself.
class SyncSceneView : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "SyncSceneView"; }
};

} // namespace BrixProfile
