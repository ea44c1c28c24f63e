#pragma once

#include <functional>
#include <string_view>

namespace Engine {

// When a registered reset runs, relative to the closing of the script state.
enum class ResetPhase {
    // While scripts may still run: holders of script callbacks and of what scripts hold (windows, loaders).
    BeforeScriptClose,
    // Once the script state is gone: the scene and the engine's own state.
    AfterScriptClose,
};

// Process-wide state that test fixtures put back between cases. Each holder registers its reset once, from
// its own source file, in one of the two phases; a fixture runs the first phase, closes its script state,
// then runs the second, which starts with the player loop's reset (the scene).
class ResetRegistry {
public:
    // Registers `reset` under `name` in `phase`; a second registration of a name replaces the first. Returns
    // true, so that a source file can register from a namespace-scope initialiser.
    static bool Add(std::string_view name, std::function<void()> reset,
                    ResetPhase phase = ResetPhase::AfterScriptClose);
    // Runs the resets of `phase`, in the order of first registration.
    static void Reset(ResetPhase phase);
    // Both phases, in order: for callers that hold no script state.
    static void ResetAll();
};

} // namespace Engine
