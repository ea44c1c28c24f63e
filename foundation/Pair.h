/*
 * Holds two values together; the default constructor value-initialises both, so numbers start at
 * zero.
 */
#pragma once

#include <utility>

namespace LuaEngine {

// Two read-write fields.
template <class T1, class T2> struct Pair {
    Pair() = default;
    Pair(T1 first, T2 second) : First(std::move(first)), Second(std::move(second)) {}
    T1 First{};
    T2 Second{};
};

} // namespace LuaEngine
