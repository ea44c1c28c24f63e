#pragma once

#include "engine/assets/AnimationEvent.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;

// A component's handlers by method name, for calls that name a method rather than a type: clip events.
// Components take part by deriving from this and registering their handlers.
class NamedHandlers {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    virtual ~NamedHandlers() = default;
    void SetHandler(std::string_view methodName, Handler handler);
    bool HasHandler(std::string_view methodName) const { return handlers.contains(methodName); }
    // True when there was a handler of that name.
    bool Invoke(std::string_view methodName, const AnimationEvent& event) const;

    // Calls the named handler on every enabled component of the object; returns how many ran.
    static int Send(const GameObject& go, const AnimationEvent& event);

private:
    std::map<std::string, Handler, std::less<>> handlers;
};

} // namespace Engine
