#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// One pooled click effect: its copy and the unscaled time at which it is switched off (-1: not running).
class GameObjStartTime {
public:
    GameObjStartTime(Engine::GameObject* go_, float stopTime_) : go(go_), stopTime(stopTime_) {}

    Engine::Ref<Engine::GameObject> go;
    float stopTime;
};
