/*
 * Gives a handler made from a script delegate the script's target as its identity; other functions
 * keep a null target and equal nothing.
 */
#include "kits/touch/GestureHandler.h"

#include "engine/script/LuaDelegate.h"

namespace TouchKit::Gesture {

GestureHandler::GestureHandler(Gesture::TouchUpHandler fn) : call(std::move(fn)) {
    using ScriptCall = Engine::LuaDelegateCall<void(const GesturePtr&)>;
    if (const auto* script = call.target<ScriptCall>()) {
        target = script->target.get();
    }
}

} // namespace TouchKit::Gesture
