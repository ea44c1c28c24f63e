#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class SceneAnimationController;

// A staged scene animation of a controller's group, played after its delay.
class ScenePlayerBase : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ScenePlayerBase"; }

    float DelayTime = 0;

    // Plays now for a delay of exactly 0, else after the delay in a routine on the controller.
    virtual void StartDelayPlay(SceneAnimationController& controller);
    virtual bool IsValidPlayer() { return true; }
    virtual void Play() {}
    virtual void Stop() {}

private:
    Engine::Routine DelayPlay();
};
