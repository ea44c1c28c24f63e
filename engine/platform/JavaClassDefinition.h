#pragma once

#include "engine/platform/JavaInstance.h"
#include "engine/platform/JavaValue.h"

#include <any>
#include <functional>
#include <map>
#include <span>
#include <string>

namespace Engine {

using JavaStaticMethod = std::function<JavaValue(std::span<const JavaValue> args)>;
using JavaInstanceMethod = std::function<JavaValue(JavaInstance& self, std::span<const JavaValue> args)>;
// Returns the new object's state.
using JavaConstructor = std::function<std::any(std::span<const JavaValue> args)>;

// A Java class implemented in C++. Methods return std::monostate for void.
struct JavaClassDefinition {
    std::map<std::string, JavaStaticMethod, std::less<>> staticMethods{};
    std::map<std::string, JavaValue, std::less<>> staticFields{};
    // Empty when the class has no public constructor.
    JavaConstructor constructor{};
    std::map<std::string, JavaInstanceMethod, std::less<>> methods{};
};

} // namespace Engine
