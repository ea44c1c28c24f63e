#pragma once

#include "engine/script/LuaFunction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace RillSDK {

// An agent's one script callback f(event, ret, texts...). A null text arrives as nil; a script error of the
// callback propagates as Engine::LuaException.
class PluginLuaCallback {
public:
    // Releases the previous function first.
    void Set(Engine::LuaFunction callback) {
        function.Release();
        function = std::move(callback);
    }
    bool IsSet() const { return function.IsAlive(); }

    template <class... Texts> void Send(std::int32_t event, std::int32_t ret, const Texts&... texts) const {
        if (function.IsAlive())
            function.Call(event, ret, std::optional<std::string>(texts)...);
    }

private:
    Engine::LuaFunction function;
};

} // namespace RillSDK
