#pragma once

#include <any>
#include <memory>
#include <string>

namespace Engine {

struct JavaClassDefinition;

// One object of a registered Java class: its class and the state its constructor made.
struct JavaInstance {
    std::string className;
    std::shared_ptr<const JavaClassDefinition> definition;
    std::any state;
};

} // namespace Engine
