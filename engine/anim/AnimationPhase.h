#pragma once

#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace Engine {

// The components of one kind that a phase of the player loop (the animation phase unless named) steps,
// each once a frame while it is active and enabled. Enlisting again is harmless; destroyed components
// drop out.
template <class T, void (*Step)(T&), PlayerLoop::Phase phase = PlayerLoop::Phase::Animation>
class AnimationPhase {
public:
    static void Enlist(T& component) {
        if (std::ranges::find(members, Ref<T>(&component)) == members.end()) {
            members.emplace_back(&component);
        }
        // Registered again when needed, since a player loop reset drops every system.
        if (!PlayerLoop::HasSystem(system)) {
            system = PlayerLoop::AddSystem(phase, StepAll);
        }
    }

private:
    static void StepAll() {
        std::erase_if(members, [](const Ref<T>& m) { return !m; });
        const auto due = members;
        for (const auto& ref : due) {
            if (T* m = ref.Get(); m != nullptr && m->IsActiveAndEnabled()) {
                Step(*m);
            }
        }
    }

    static inline std::vector<Ref<T>> members;
    static inline int system = 0;
};

} // namespace Engine
