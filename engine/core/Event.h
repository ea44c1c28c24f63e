#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace Engine {

// A multicast event. Handlers added while it is raised run from the next raise; handlers removed while it
// is raised are not called again, not even by the raise in progress. Raising copies nothing: handlers
// stay in place until the outermost raise ends, so a handler may add, remove or clear (itself included)
// and raise the event again.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        (raising > 0 ? added : handlers).emplace_back(nextId, std::move(h));
        ++live;
        return nextId++;
    }
    bool Remove(int id) {
        const auto match = [id](const Entry& e) { return e.first == id; };
        if (id <= 0) {
            return false;
        }
        if (raising == 0) {
            const bool removed = std::erase_if(handlers, match) > 0;
            live -= removed ? 1 : 0;
            return removed;
        }
        for (Entry& e : handlers) {
            if (e.first == id) {
                e.first = 0; // dropped when the outermost raise ends
                --live;
                return true;
            }
        }
        const bool removed = std::erase_if(added, match) > 0;
        live -= removed ? 1 : 0;
        return removed;
    }
    void Clear() {
        if (raising == 0) {
            handlers.clear();
        } else {
            for (Entry& e : handlers) {
                e.first = 0;
            }
            added.clear();
        }
        live = 0;
    }
    bool HasHandlers() const { return live > 0; }
    size_t Count() const { return live; }

    Event() = default;
    // Copies take the handlers that are still live, never a raise in progress.
    Event(const Event& other) : nextId(other.nextId) { CopyLive(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            CopyLive(other);
            nextId = std::max(nextId, other.nextId);
        }
        return *this;
    }
    // A handler may destroy the event's owner: the raises in progress stop after that handler.
    ~Event() {
        for (Raise* r = innermost; r != nullptr; r = r->outer) {
            r->event = nullptr;
        }
    }

    void Invoke(Args... args) const {
        Raise raise(*this);
        const size_t count = handlers.size();
        for (size_t i = 0; i < count && raise.event != nullptr; ++i) {
            if (handlers[i].first != 0) {
                handlers[i].second(args...);
            }
        }
    }

private:
    using Entry = std::pair<int, Handler>;

    // One raise in progress; nested raises form a chain so that the destructor can reach them all.
    struct Raise {
        const Event* event;
        Raise* outer;
        explicit Raise(const Event& e) : event(&e), outer(e.innermost) {
            e.innermost = this;
            ++e.raising;
        }
        ~Raise() {
            if (event == nullptr) {
                return;
            }
            event->innermost = outer;
            if (--event->raising == 0) {
                event->Settle();
            }
        }
        Raise(const Raise&) = delete;
        Raise& operator=(const Raise&) = delete;
    };

    void CopyLive(const Event& other) {
        for (const auto* list : {&other.handlers, &other.added}) {
            for (const Entry& e : *list) {
                if (e.first != 0) {
                    (raising > 0 ? added : handlers).push_back(e);
                    ++live;
                }
            }
        }
    }

    // After the outermost raise: drops removed handlers and appends those added meanwhile, keeping the
    // buffers' capacity.
    void Settle() const {
        std::erase_if(handlers, [](const Entry& e) { return e.first == 0; });
        handlers.insert(handlers.end(), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
        added.clear();
    }

    mutable std::vector<Entry> handlers;
    mutable std::vector<Entry> added; // added during a raise
    mutable int raising = 0;          // depth of nested raises
    mutable Raise* innermost = nullptr;
    size_t live = 0;
    int nextId = 1;
};

} // namespace Engine
