#pragma once

#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/JavaClassDefinition.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// A Java object implementing a listener interface in C++: Java code calling its methods reaches the
// given functions. It needs no registered class, so each proxy carries its own methods.
class AndroidJavaProxy {
public:
    using Method = std::function<JavaValue(std::span<const JavaValue> args)>;

    static AndroidJavaObject Create(std::string interfaceName,
                                    std::map<std::string, Method, std::less<>> methods);
};

} // namespace Engine
