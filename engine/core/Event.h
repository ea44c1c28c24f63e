#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A multicast event. Handlers added or removed while it is raised take effect from the next raise.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        handlers.emplace_back(nextId, std::move(h));
        return nextId++;
    }
    bool Remove(int id) {
        return std::erase_if(handlers, [id](const auto& p) { return p.first == id; }) > 0;
    }
    void Clear() { handlers.clear(); }
    bool HasHandlers() const { return !handlers.empty(); }
    size_t Count() const { return handlers.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers;
        for (auto& [id, h] : snapshot) {
            h(args...);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int nextId = 1;
};

} // namespace Engine
