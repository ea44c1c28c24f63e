/*
 * Holds a weak pointer and tests on access both that the object is still in memory and that it has
 * not been marked destroyed. The access operators and comparisons go through Get, so they agree on
 * what counts as null.
 */
#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace Engine {

// Handle to an engine object that reads as null once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj != nullptr) {
            // The object must already be owned by a shared_ptr, so a Ref cannot be made from
            // `this` in a constructor.
            ptr = std::static_pointer_cast<T>(obj->shared_from_this());
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr(other.Weak()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const std::shared_ptr<U>& obj) : ptr(obj) {}

    T* Get() const {
        // The lock ends with this statement, so the returned pointer does not keep the object
        // alive.
        T* obj = ptr.lock().get();
        return obj != nullptr && !obj->WasDestroyed() ? obj : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Refs to two different destroyed objects compare equal, as both read as null.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { ptr.reset(); }
    const std::weak_ptr<T>& Weak() const { return ptr; }

private:
    std::weak_ptr<T> ptr;
};

} // namespace Engine
