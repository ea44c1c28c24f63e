#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {

// A call a clip makes at a time in its playback: a method name and its parameters.
struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
    float time = 0;
    Ref<Object> objectReferenceParameter;
};

} // namespace Engine
