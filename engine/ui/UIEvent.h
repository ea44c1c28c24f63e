#pragma once

#include "engine/core/Event.h"

#include <utility>

namespace Engine {

// A widget's event. Persistent listeners come with the object (set up when it is built from a template);
// run-time listeners are added by code and are the ones RemoveAllListeners drops. Persistent ones run first.
template <class... Args> class UIEvent {
public:
    using Listener = typename Event<Args...>::Handler;

    int AddListener(Listener listener) { return runtime.Add(std::move(listener)); }
    bool RemoveListener(int id) { return runtime.Remove(id); }
    void RemoveAllListeners() { runtime.Clear(); }
    int AddPersistentListener(Listener listener) { return persistent.Add(std::move(listener)); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.Count()); }
    int GetListenerCount() const { return static_cast<int>(runtime.Count()); }

    void Invoke(Args... args) const {
        persistent.Invoke(args...);
        runtime.Invoke(args...);
    }

private:
    Event<Args...> persistent;
    Event<Args...> runtime;
};

} // namespace Engine
