/*
 * Runs two independent timers from one per-frame call, both on the time since the level loaded.
 * The display sort has its own deadline. The idle check pushes its deadline forward while input is
 * held and reports through setInputState, which calls the script only on a change.
 */
#include "ui/WatcherSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "ui/UIModule.h"

#include <exception>

namespace BrixFramework {

void WatcherSystem::OnUpdate() {
    if (HubSortInternal > 0 && hubSortNextTime < Engine::Time::TimeSinceLevelLoad()) {
        Quern::UI::UIModule::SortHud();
        hubSortNextTime = Engine::Time::TimeSinceLevelLoad() + HubSortInternal;
    }
    if (!InputWatcherEnable) {
        return;
    }
    const float now = Engine::Time::TimeSinceLevelLoad();
    if (Engine::Input::AnyKey()) {
        if (isInNoInputState) {
            setInputState(false);
        }
        // Held input moves the deadline on every frame: with 120 seconds, input last seen at 30
        // goes idle on the first frame past 150.
        inputCheckNextTime = now + InputWatcherDuration;
    } else if (!isInNoInputState && inputCheckNextTime < now) {
        setInputState(true);
    }
}

void WatcherSystem::SetInputWatcherEnable(bool b) {
    InputWatcherEnable = b;
    inputCheckNextTime = Engine::Time::TimeSinceLevelLoad() + InputWatcherDuration;
}

void WatcherSystem::SetInputStateChanged(Engine::LuaFunction callback) {
    InputStateChanged = std::move(callback);
}

void WatcherSystem::setInputState(bool b) {
    if (b == isInNoInputState) {
        return;
    }
    // The state is stored before the call, so a callback that throws is not called again next
    // frame for the same change.
    isInNoInputState = b;
    if (!InputStateChanged) {
        return;
    }
    try {
        InputStateChanged.Call(b ? 1 : 0);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

void WatcherSystem::ResetForTests() {
    HubSortInternal = -1;
    InputWatcherEnable = false;
    InputWatcherDuration = 120;
    hubSortNextTime = 0;
    isInNoInputState = false;
    inputCheckNextTime = 120;
    InputStateChanged = {};
}

} // namespace BrixFramework

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add(
    "BrixFramework::WatcherSystem", [] { BrixFramework::WatcherSystem::ResetForTests(); });

} // namespace
