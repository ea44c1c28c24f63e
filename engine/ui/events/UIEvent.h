#pragma once

#include "engine/core/Event.h"
#include "engine/ui/events/PersistentCall.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// A widget's event. Persistent listeners come with the object: the calls stored in its template, then
// listeners added as persistent by code; run-time listeners are added by code and are the ones
// RemoveAllListeners drops. Persistent ones run first.
template <class... Args> class UIEvent {
public:
    using Listener = typename Event<Args...>::Handler;

    int AddListener(Listener listener) { return runtime.Add(std::move(listener)); }
    bool RemoveListener(int id) { return runtime.Remove(id); }
    void RemoveAllListeners() { runtime.Clear(); }
    int AddPersistentListener(Listener listener) { return persistent.Add(std::move(listener)); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size() + persistent.Count()); }
    int GetListenerCount() const { return static_cast<int>(runtime.Count()); }

    const std::vector<PersistentCall>& PersistentCalls() const { return calls; }
    void SetPersistentCalls(std::vector<PersistentCall> value) { calls = std::move(value); }

    void Invoke(Args... args) const {
        if (!calls.empty()) {
            const nlohmann::json value = EventValue(args...);
            auto snapshot = calls;
            for (const auto& call : snapshot) {
                call.Invoke(value);
            }
        }
        persistent.Invoke(args...);
        runtime.Invoke(args...);
    }

private:
    // The value a stored call without its own argument receives: the event's single plain argument.
    static nlohmann::json EventValue(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_arithmetic_v<Args> && ...)) {
            return nlohmann::json(args...);
        } else if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, std::string> && ...)) {
            return nlohmann::json(args...);
        } else {
            return nullptr;
        }
    }

    std::vector<PersistentCall> calls;
    Event<Args...> persistent;
    Event<Args...> runtime;
};

} // namespace Engine
