#pragma once

#include "engine/platform/JavaClassDefinition.h"
#include "engine/platform/JavaValue.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// A Java class opened by name, for its static methods and fields. Throws JavaException when the class is
// not available, for an unknown member, for a result of another type than R, and after Dispose.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string_view className);

    template <typename R = void, typename... Args> R CallStatic(std::string_view method, Args&&... args) {
        const std::array<JavaValue, sizeof...(Args)> values{ToJavaValue(std::forward<Args>(args))...};
        return FromJavaValue<R>(CallStaticValue(method, values), className + "." + std::string(method));
    }

    template <typename R> R GetStatic(std::string_view field) const {
        return FromJavaValue<R>(GetStaticValue(field), className + "." + std::string(field));
    }

    JavaValue CallStaticValue(std::string_view method, std::span<const JavaValue> args);
    JavaValue GetStaticValue(std::string_view field) const;

    void Dispose() { definition.reset(); }
    bool IsDisposed() const { return !definition; }
    const std::string& ClassName() const { return className; }

private:
    const JavaClassDefinition& Definition() const;

    std::string className;
    std::shared_ptr<const JavaClassDefinition> definition;
};

} // namespace Engine
