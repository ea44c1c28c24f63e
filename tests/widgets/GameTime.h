#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

// Runs frames until `seconds` of game time have passed since `start` (a Time::TimeExact() reading).
inline void RunTo(double start, double seconds) {
    while (Engine::Time::TimeExact() - start < seconds) {
        Engine::PlayerLoop::RunFrame();
    }
}

// Runs frames for `seconds` of game time from now.
inline void RunFor(double seconds) {
    RunTo(Engine::Time::TimeExact(), seconds);
}
