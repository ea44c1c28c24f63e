#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <vector>

namespace Engine {

// `dynamic_cast<T*>` of a component, remembered per concrete type: a complete object's base parts sit at
// offsets its type fixes, so only the first cast of each concrete type to T walks the type's bases.
template <class T> class ComponentCast {
public:
    static T* Of(Component* c) {
        const std::type_info* type = &typeid(*c);
        auto& known = Known();
        for (const Entry& e : known) {
            if (e.type == type) {
                return e.offset == kNotA ? nullptr
                                         : reinterpret_cast<T*>(reinterpret_cast<std::byte*>(c) + e.offset);
            }
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back(
            {type, t != nullptr ? reinterpret_cast<std::byte*>(t) - reinterpret_cast<std::byte*>(c) : kNotA});
        return t;
    }

private:
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    static std::vector<Entry>& Known() {
        thread_local std::vector<Entry> known;
        return known;
    }
};

} // namespace Engine
