#pragma once

#include "engine/platform/JavaValue.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// A handle to a Java object of a registered class. Copies share the object; Dispose lets go of this
// handle only. Throws JavaException when the class is not available or has no constructor, for an unknown
// method, for a result of another type than R, and on a null or disposed handle.
class AndroidJavaObject {
public:
    // A null object.
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(JavaObjectHandle handle);

    template <typename... Args>
    explicit AndroidJavaObject(std::string_view className, Args&&... args)
        : AndroidJavaObject(Construct(
              className, std::array<JavaValue, sizeof...(Args)>{ToJavaValue(std::forward<Args>(args))...})) {}

    template <typename R = void, typename... Args> R Call(std::string_view method, Args&&... args) {
        const std::array<JavaValue, sizeof...(Args)> values{ToJavaValue(std::forward<Args>(args))...};
        return FromJavaValue<R>(CallValue(method, values), ClassName() + "." + std::string(method));
    }

    JavaValue CallValue(std::string_view method, std::span<const JavaValue> args);

    void Dispose() { handle.reset(); }
    bool IsNull() const { return !handle; }
    // Empty for a null object.
    std::string ClassName() const;
    const JavaObjectHandle& Handle() const { return handle; }

private:
    static JavaObjectHandle Construct(std::string_view className, std::span<const JavaValue> args);

    JavaObjectHandle handle;
};

} // namespace Engine
