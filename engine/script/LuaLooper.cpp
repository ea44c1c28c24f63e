/*
 * Runs the script beats from the engine's frame callbacks. SetState looks the functions up once
 * and the callbacks pass them to Beat, which contains their errors. The state is held weakly, so
 * the looper does not keep it alive.
 */
#include "engine/script/LuaLooper.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/script/LuaState.h"

namespace Engine {

void LuaLooper::SetState(const std::shared_ptr<LuaState>& s) {
    state = s;
    update = s->GetFunction("EngineRuntime.Update");
    lateUpdate = s->GetFunction("EngineRuntime.LateUpdate");
    fixedUpdate = s->GetFunction("EngineRuntime.FixedUpdate");
}

void LuaLooper::Beat(const std::optional<LuaFunction>& fn, float a, float b, int args) {
    // An absent function or a state already gone makes the beat do nothing.
    if (!fn || state.expired()) {
        return;
    }
    // Caught per beat, so a failing fixed beat still lets the update beat run.
    try {
        if (args == 2) {
            fn->Call(a, b);
        } else if (args == 1) {
            fn->Call(a);
        } else {
            fn->Call();
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void LuaLooper::Update() {
    if (auto s = state.lock()) {
        s->DrainReleases();
    }
    // The engine has no separate fixed step yet: the fixed beat follows the frame.
    Beat(fixedUpdate, Time::DeltaTime(), 0, 1);
    Beat(update, Time::DeltaTime(), Time::UnscaledDeltaTime(), 2);
}

void LuaLooper::LateUpdate() {
    Beat(lateUpdate);
}

void LuaLooper::OnDestroy() {
    update.reset();
    lateUpdate.reset();
    fixedUpdate.reset();
    state.reset();
}

} // namespace Engine
