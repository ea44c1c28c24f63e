#pragma once

#include "kits/touch/GestureHandler.h"

#include <algorithm>
#include <vector>

namespace TouchKit::Gesture {

// One gesture event's handlers, called in the order they were added. A handler added twice is called
// twice; removing takes out its latest addition. Changes made while the event is raised apply from the
// next raise.
class GestureEvent {
public:
    void Add(GestureHandler handler) { handlers.push_back(std::move(handler)); }
    bool Remove(const GestureHandler& handler) {
        auto it = std::find(handlers.rbegin(), handlers.rend(), handler);
        if (it == handlers.rend()) {
            return false;
        }
        handlers.erase(std::next(it).base());
        return true;
    }
    void Clear() { handlers.clear(); }
    int Count() const { return static_cast<int>(handlers.size()); }

    void Invoke(const GesturePtr& gesture) const {
        const auto snapshot = handlers;
        for (const GestureHandler& h : snapshot) {
            h(gesture);
        }
    }

private:
    std::vector<GestureHandler> handlers;
};

} // namespace TouchKit::Gesture
