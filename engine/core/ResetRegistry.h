#pragma once

#include <functional>
#include <string_view>

namespace Engine {

// Process-wide state that test fixtures put back between cases. Each holder registers its reset once, from
// its own source file; ResetAll runs them all.
class ResetRegistry {
public:
    // Registers `reset` under `name`; a second registration of a name replaces the first. Returns true, so
    // that a source file can register from a namespace-scope initialiser.
    static bool Add(std::string_view name, std::function<void()> reset);
    // Runs every registered reset, in the order of first registration.
    static void ResetAll();
};

} // namespace Engine
