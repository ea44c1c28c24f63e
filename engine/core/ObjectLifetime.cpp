/*
 * Keeps a list of objects with due times and destroys those that are due when ProcessDue runs.
 */
#include "engine/core/ObjectLifetime.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void ObjectLifetime::Schedule(Object& obj, double atTime) {
    pending.push_back({Ref<Object>(&obj), atTime});
}

void ObjectLifetime::ProcessDue() {
    double now = Time::TimeExact();
    std::vector<Pending> due;
    // Entries not yet due move to the front; stability keeps the due ones in scheduling order.
    auto split = std::stable_partition(pending.begin(), pending.end(),
                                       [now](const Pending& p) { return p.atTime > now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
    // Trimmed before any destruction, so callbacks can schedule more objects without disturbing
    // this pass.
    pending.erase(split, pending.end());
    for (auto& p : due) {
        if (Object* obj = p.obj.Get()) {
            DestroyNow(*obj);
        }
    }
}

void ObjectLifetime::DestroyNow(Object& obj) {
    if (obj.WasDestroyed()) {
        return;
    }
    // Keeps the memory alive while destruction callbacks run.
    std::shared_ptr<Object> keep = obj.shared_from_this();
    obj.DestroyNow();
}

} // namespace Engine
