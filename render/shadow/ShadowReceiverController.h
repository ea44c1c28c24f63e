#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace BrixFramework::Shadow {

// The scene's fast-shadow receiver: a projector-cast player shadow used in place of engine shadow maps.
// The last controller created is the current one.
class ShadowReceiverController : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ShadowReceiverController"; }

    void StartShadowMapReceiver();
    void StopShadowMapReceiver();

    // The fast shadow is wanted: started and not stopped since.
    bool isUsingShadowReceiver = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace BrixFramework::Shadow
