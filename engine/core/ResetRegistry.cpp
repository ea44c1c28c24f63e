#include "engine/core/ResetRegistry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {

std::vector<std::pair<std::string, std::function<void()>>>& Entries() {
    // Built on first use: registrations run from static initialisers of other files.
    static std::vector<std::pair<std::string, std::function<void()>>> entries;
    return entries;
}

} // namespace

bool ResetRegistry::Add(std::string_view name, std::function<void()> reset) {
    auto& entries = Entries();
    const auto it = std::ranges::find_if(entries, [&](const auto& e) { return e.first == name; });
    if (it != entries.end()) {
        it->second = std::move(reset);
    } else {
        entries.emplace_back(std::string(name), std::move(reset));
    }
    return true;
}

void ResetRegistry::ResetAll() {
    // A reset may register another holder (first use of a static): iterate by index over a growing list.
    auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto reset = entries[i].second;
        reset();
    }
}

} // namespace Engine
