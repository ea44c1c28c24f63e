#pragma once

#include "engine/platform/JavaClassDefinition.h"
#include "engine/platform/JavaException.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Kits {

// Adds a static method to a shell's Java class: each call is logged in the shell's state (`State::log`),
// then `body` runs on it. A call after the shell went away throws as a missing Java side would.
template <class State>
void AddShellMethod(
    Engine::JavaClassDefinition& definition, const std::shared_ptr<State>& state, std::string name,
    std::function<Engine::JavaValue(State&, std::span<const Engine::JavaValue>, std::string_view)> body) {
    definition.staticMethods.emplace(name, [weak = std::weak_ptr<State>(state), name,
                                            body = std::move(body)](std::span<const Engine::JavaValue> args) {
        const auto shared = weak.lock();
        if (!shared)
            throw Engine::JavaException("java class of " + name + " is gone");
        shared->log.Add(name, args);
        return body(*shared, args, name);
    });
}

} // namespace Kits
