#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/script/LuaFunction.h"

#include <memory>

namespace Quern::UI {

// One control binding, kept by the window controller for clean-up.
struct BehaviorFunc {
    // The bound script function, shared by the control's listener and this record so that clean-up can
    // release it, or leave that to the listener while it runs.
    struct Function {
        Engine::LuaFunction func;
        int calling = 0;
    };

    BehaviorFunc(Engine::Ref<Engine::Component> behavior_, std::shared_ptr<Function> luaFuc_)
        : behavior(std::move(behavior_)), luaFuc(std::move(luaFuc_)) {}

    Engine::Ref<Engine::Component> behavior;
    std::shared_ptr<Function> luaFuc;
};

} // namespace Quern::UI
