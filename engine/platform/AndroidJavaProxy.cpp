/*
 * Builds a Java object around a class definition made on the spot from the caller's functions.
 */
#include "engine/platform/AndroidJavaProxy.h"

#include "engine/platform/JavaInstance.h"

#include <memory>

namespace Engine {

AndroidJavaObject AndroidJavaProxy::Create(std::string interfaceName,
                                           std::map<std::string, Method, std::less<>> methods) {
    auto definition = std::make_shared<JavaClassDefinition>();
    // The wrapper drops the instance argument, as the given functions take only the arguments and
    // keep any state in their own captures.
    for (auto& [name, method] : methods)
        definition->methods.emplace(
            name, [method = std::move(method)](JavaInstance&, std::span<const JavaValue> args) {
                return method(args);
            });
    return AndroidJavaObject(std::make_shared<JavaInstance>(
        JavaInstance{std::move(interfaceName), std::move(definition), std::any()}));
}

} // namespace Engine
