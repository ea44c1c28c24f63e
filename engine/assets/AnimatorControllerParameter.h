#pragma once

#include "engine/assets/AnimatorControllerFile.h"

#include <string>

namespace Engine {

using AnimatorControllerParameterType = AnimatorControllerFile::ParameterType;

// A parameter of an animator controller: its name, hash, kind and default value.
struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

} // namespace Engine
