#include "engine/core/ResetRegistry.h"

#include "engine/core/PlayerLoop.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
    ResetPhase phase;
};

std::vector<Entry>& Entries() {
    // Built on first use: registrations run from static initialisers of other files. The scene (and the
    // frame's systems, clock and time) goes first once the scripts are closed, while what objects use as
    // they are destroyed is still in place.
    static std::vector<Entry> entries = {
        {"Engine::PlayerLoop", [] { PlayerLoop::Reset(); }, ResetPhase::AfterScriptClose}};
    return entries;
}

} // namespace

bool ResetRegistry::Add(std::string_view name, std::function<void()> reset, ResetPhase phase) {
    auto& entries = Entries();
    const auto it = std::ranges::find_if(entries, [&](const Entry& e) { return e.name == name; });
    if (it != entries.end()) {
        it->reset = std::move(reset);
        it->phase = phase;
    } else {
        entries.push_back({std::string(name), std::move(reset), phase});
    }
    return true;
}

void ResetRegistry::Reset(ResetPhase phase) {
    // A reset may register another holder (first use of a static): iterate by index over a growing list.
    auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].phase == phase) {
            const auto reset = entries[i].reset;
            reset();
        }
    }
}

void ResetRegistry::ResetAll() {
    Reset(ResetPhase::BeforeScriptClose);
    Reset(ResetPhase::AfterScriptClose);
}

} // namespace Engine
