/*
 * Keeps the process-wide list of delegate types and checks types against it; Accept hands that
 * check to the script run time.
 */
#include "foundation/DelegateFactory.h"

#include <cxxabi.h>
#include <memory>

namespace {

// The demangled text is allocated with malloc, hence the free deleter; if demangling fails, the
// raw type name is returned.
std::string Printable(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

// The map is built on first use, so it exists whenever another static initialiser reaches it.
std::map<std::type_index, std::string>& DelegateFactory::Dict() {
    static std::map<std::type_index, std::string> dict;
    return dict;
}

void DelegateFactory::Accept() {
    Engine::LuaDelegate::TypeCheck = &DelegateFactory::Require;
}

bool DelegateFactory::IsRegistered(const std::type_info& delegateType) {
    return Dict().contains(std::type_index(delegateType));
}

void DelegateFactory::Require(const std::type_info& delegateType) {
    if (!IsRegistered(delegateType)) {
        throw Engine::LuaException("Delegate " + Printable(delegateType) + " not register");
    }
}
