#pragma once

#include "kits/touch/Gesture.h"

#include <array>
#include <cstring>
#include <utility>

namespace TouchKit::Gesture {

// A gesture event's handler with its identity, so it can be removed by giving it again: a member
// function is the same handler for the same object, a script delegate for the same script function (and
// table), and a plain function is identified by the owner it is added with.
class GestureHandler {
public:
    // A script delegate, or any function without an owner (then only its own event's Clear removes it).
    GestureHandler(Gesture::TouchUpHandler fn); // NOLINT: handlers convert as delegates do
    GestureHandler(const void* owner, Gesture::TouchUpHandler fn) : call(std::move(fn)), target(owner) {}
    template <class C>
    GestureHandler(C* object, void (C::*member)(const GesturePtr&))
        : call([object, member](const GesturePtr& g) { (object->*member)(g); }), target(object) {
        static_assert(sizeof(member) <= sizeof(method));
        std::memcpy(method.data(), &member, sizeof(member));
    }

    void operator()(const GesturePtr& gesture) const { call(gesture); }
    bool operator==(const GestureHandler& o) const {
        return target != nullptr && target == o.target && method == o.method;
    }

private:
    Gesture::TouchUpHandler call;
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
};

} // namespace TouchKit::Gesture
