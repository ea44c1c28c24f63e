#pragma once

#include <cstddef>
#include <deque>

namespace Engine {

// Containers kept from call to call, one per nesting level, so that a warm call allocates nothing even
// when it runs again inside itself. Take() lends the current level's container, empty, until the lease
// ends; the deque keeps each level's container in place while deeper ones are added.
template <class Container> class ScratchBuffers {
public:
    class Lease {
    public:
        explicit Lease(ScratchBuffers& owner) : owner(owner), items(owner.Next()) {}
        ~Lease() {
            items.clear();
            --owner.depth;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Container& operator*() const { return items; }
        Container* operator->() const { return &items; }

    private:
        ScratchBuffers& owner;
        Container& items;
    };

    Lease Take() { return Lease(*this); }

private:
    Container& Next() {
        if (buffers.size() <= depth) {
            buffers.emplace_back();
        }
        Container& items = buffers[depth++];
        items.clear();
        return items;
    }

    std::deque<Container> buffers;
    size_t depth = 0;
};

} // namespace Engine
