#pragma once

#include "engine/core/ResetRegistry.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace Quernkit {

// Process-wide named sets of callbacks. Callbacks are compared by identity; nothing here raises events.
class Event {
public:
    using EventCallback = std::shared_ptr<std::function<void(std::span<const std::any> args)>>;

    // True when the callback was new in the name's set.
    static bool Add(std::string_view name, EventCallback callback) {
        return _callbacks[std::string(name)].insert(std::move(callback)).second;
    }
    static bool Remove(std::string_view name, const EventCallback& callback) {
        return _callbacks[std::string(name)].erase(callback) > 0;
    }
    static void RemoveAll(std::string_view name) { _callbacks[std::string(name)].clear(); }
    static const std::set<EventCallback>& Callbacks(std::string_view name) {
        return _callbacks[std::string(name)];
    }

    static void ResetForTests() { _callbacks.clear(); }

private:
    static inline std::map<std::string, std::set<EventCallback>, std::less<>> _callbacks;
};

inline const bool eventResetRegistered =
    Engine::ResetRegistry::Add("Quernkit::Event", [] { Event::ResetForTests(); });

} // namespace Quernkit
