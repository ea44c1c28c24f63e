/*
 * Creates Java objects from registered class definitions and runs their methods by name. Each
 * instance carries its definition along with the state its constructor returned, so a call needs
 * no second class lookup.
 */
#include "engine/platform/AndroidJavaObject.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaInstance.h"

namespace Engine {

AndroidJavaObject::AndroidJavaObject(JavaObjectHandle handle) : handle(std::move(handle)) {}

JavaObjectHandle AndroidJavaObject::Construct(std::string_view className, std::span<const JavaValue> args) {
    auto definition = JavaBridge::FindClass(className);
    if (!definition->constructor)
        throw JavaException("java class has no constructor: " + std::string(className));
    // The constructor has to run before the definition is moved into the instance below, which
    // leaves the local pointer null.
    std::any state = definition->constructor(args);
    return std::make_shared<JavaInstance>(
        JavaInstance{std::string(className), std::move(definition), std::move(state)});
}

std::string AndroidJavaObject::ClassName() const {
    return handle ? handle->className : std::string();
}

JavaValue AndroidJavaObject::CallValue(std::string_view method, std::span<const JavaValue> args) {
    if (!handle)
        throw JavaException("java method called on a null or disposed object: " + std::string(method));
    const auto& methods = handle->definition->methods;
    const auto found = methods.find(method);
    if (found == methods.end())
        throw JavaException("java method not found: " + handle->className + "." + std::string(method));
    // Keeps the object alive should the method drop the last other handle to it.
    const JavaObjectHandle self = handle;
    // The method receives the instance as well as the arguments, because the functions belong to
    // the class and the state to the object.
    return found->second(*self, args);
}

} // namespace Engine
