/*
 * Keeps one static depth counter and one static id-to-name map, shared by all callers; each
 * BeginSample overload raises the depth by one and EndSample lowers it.
 */
#include "diagnostics/ClientProfiler.h"

#include "engine/core/ResetRegistry.h"

namespace BrixFramework {

void ClientProfiler::BeginSample(int id) {
    (void)NameOf(id);
    ++_sampleDepth;
}

void ClientProfiler::BeginSample(int id, std::string_view name) {
    // A later name for the same id replaces the earlier one.
    _showNames[id] = std::string(name);
    ++_sampleDepth;
}

void ClientProfiler::BeginSample(std::string_view /*name*/) {
    ++_sampleDepth;
}

void ClientProfiler::EndSample() {
    // A surplus EndSample leaves the depth at 0, so it cannot go negative.
    if (_sampleDepth > 0) {
        --_sampleDepth;
    }
}

std::string ClientProfiler::NameOf(int id) {
    const auto it = _showNames.find(id);
    return it != _showNames.end() ? it->second : std::string();
}

void ClientProfiler::ResetForTests() {
    _sampleDepth = 0;
    _showNames.clear();
}

} // namespace BrixFramework

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add(
    "BrixFramework::ClientProfiler", [] { BrixFramework::ClientProfiler::ResetForTests(); });

} // namespace
