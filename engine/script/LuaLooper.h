#pragma once

#include "engine/core/Behaviour.h"
#include "engine/script/LuaFunction.h"

#include <memory>
#include <optional>

namespace Engine {

class LuaState;

// Delivers the per-frame beats to the scripts (the bootstrap script's EngineRuntime.Update, LateUpdate
// and FixedUpdate) and releases the queued references at each frame. A script error in a beat is logged.
class LuaLooper : public Behaviour {
public:
    std::string_view TypeName() const override { return "LuaLooper"; }

    void SetState(const std::shared_ptr<LuaState>& state);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Beat(const std::optional<LuaFunction>& fn, float a = 0, float b = 0, int args = 0);

    std::weak_ptr<LuaState> state;
    std::optional<LuaFunction> update;
    std::optional<LuaFunction> lateUpdate;
    std::optional<LuaFunction> fixedUpdate;
};

} // namespace Engine
