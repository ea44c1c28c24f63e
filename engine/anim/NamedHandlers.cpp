/*
 * Keeps handlers in a map by method name and delivers an animation event to the components of an
 * object that derive from NamedHandlers.
 */
#include "engine/anim/NamedHandlers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {

void NamedHandlers::SetHandler(std::string_view methodName, Handler handler) {
    handlers[std::string(methodName)] = std::move(handler);
}

bool NamedHandlers::Invoke(std::string_view methodName, const AnimationEvent& event) const {
    auto it = handlers.find(methodName);
    if (it == handlers.end()) {
        return false;
    }
    // Calling through the map entry would destroy the running function if its handler called
    // SetHandler for the same name.
    Handler h = it->second; // the handler may replace itself
    h(event);
    return true;
}

int NamedHandlers::Send(const GameObject& go, const AnimationEvent& event) {
    // Iterates over a copy, so a handler that changes the object's component list does not disturb
    // the loop.
    std::vector<Ref<Component>> targets(go.Components().begin(), go.Components().end());
    int ran = 0;
    for (auto& ref : targets) {
        Component* c = ref.Get();
        // A null or unrelated component casts to null, which keeps `c` from being dereferenced
        // below.
        auto* receiver = dynamic_cast<NamedHandlers*>(c);
        if (receiver != nullptr && c->IsEnabled() && receiver->Invoke(event.functionName, event)) {
            ++ran;
        }
    }
    return ran;
}

} // namespace Engine
