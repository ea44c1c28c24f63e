#pragma once

#include "engine/core/Behaviour.h"
#include "engine/script/LuaTable.h"

#include <functional>

namespace Quern::UI {

// Base of the flying-icon cells: a cell is set up, given its data and sent flying; every step does nothing
// here.
class BaseFlyCell : public Engine::Behaviour {
public:
    using ResetCallback = std::function<void()>;
    using FlyIconCallback = std::function<void(BaseFlyCell*)>;

    std::string_view TypeName() const override { return "BaseFlyCell"; }

    virtual void Init() {}
    virtual void setFlyData(const Engine::LuaTable& /*data*/) {}
    virtual void startFly(ResetCallback /*resetCallback*/, FlyIconCallback /*endCallback*/) {}

    static void RegisterFields();
};

} // namespace Quern::UI
