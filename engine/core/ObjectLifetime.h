#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {

// Deferred and immediate destruction of engine objects.
class ObjectLifetime {
public:
    static void Schedule(Object& obj, double atTime);
    // End of frame: destroys every scheduled object whose time has come.
    static void ProcessDue();
    static void DestroyNow(Object& obj);
    static void Clear() { pending.clear(); }

private:
    struct Pending {
        Ref<Object> obj;
        double atTime;
    };
    static inline std::vector<Pending> pending;
};

} // namespace Engine
