/*
 * Looks a Java class up once, on construction, and serves static calls and field reads from the
 * definition it then holds. Both go through Definition(), which turns use after Dispose into an
 * exception instead of a null dereference.
 */
#include "engine/platform/AndroidJavaClass.h"

#include "engine/platform/JavaBridge.h"

namespace Engine {

AndroidJavaClass::AndroidJavaClass(std::string_view className)
    : className(className), definition(JavaBridge::FindClass(className)) {}

const JavaClassDefinition& AndroidJavaClass::Definition() const {
    if (!definition)
        throw JavaException("java class used after Dispose: " + className);
    return *definition;
}

JavaValue AndroidJavaClass::CallStaticValue(std::string_view method, std::span<const JavaValue> args) {
    const JavaClassDefinition& klass = Definition();
    const auto found = klass.staticMethods.find(method);
    if (found == klass.staticMethods.end())
        throw JavaException("java static method not found: " + className + "." + std::string(method));
    // The result comes back untyped; CallStatic checks it against the requested type.
    return found->second(args);
}

JavaValue AndroidJavaClass::GetStaticValue(std::string_view field) const {
    const JavaClassDefinition& klass = Definition();
    const auto found = klass.staticFields.find(field);
    if (found == klass.staticFields.end())
        throw JavaException("java static field not found: " + className + "." + std::string(field));
    // Returned by value, so it stays usable after Dispose.
    return found->second;
}

} // namespace Engine
