/*
 * Keeps one stopwatch per key. BeginWatch creates the maps on first use and starts the key's watch
 * from zero, EndWatch stops it, and Find gives access to the reading. Outside development builds
 * CanWatch turns the first two into no-ops, so Find returns null.
 */
#include "foundation/log/Profiler.h"

#include "engine/core/ResetRegistry.h"
#include "engine/platform/Application.h"

namespace Quern {

bool Profiler::CanWatch() {
    return Engine::Application::IsDevelopmentBuild();
}

void Profiler::BeginWatch(std::string_view key) {
    if (!CanWatch()) {
        return;
    }
    if (!m_WachterDictionary) {
        m_WachterDictionary = std::make_unique<std::map<std::string, Stopwatch, std::less<>>>();
        m_WachterMems = std::make_unique<std::map<const Stopwatch*, long long>>();
    }
    // The transparent comparator allows a search by string_view; a string is built only for a new
    // key.
    auto it = m_WachterDictionary->find(key);
    if (it == m_WachterDictionary->end()) {
        it = m_WachterDictionary->emplace(std::string(key), Stopwatch{}).first;
    }
    // The managed heap size has no counterpart here.
    (*m_WachterMems)[&it->second] = 0;
    // Restart keeps the old total, so it has to be cleared first.
    it->second.Reset();
    it->second.Restart();
}

void Profiler::EndWatch(std::string_view key, std::string_view) {
    if (!CanWatch() || !m_WachterDictionary) {
        return;
    }
    if (auto it = m_WachterDictionary->find(key); it != m_WachterDictionary->end()) {
        it->second.Stop();
    }
}

const Profiler::Stopwatch* Profiler::Find(std::string_view key) {
    if (!m_WachterDictionary) {
        return nullptr;
    }
    auto it = m_WachterDictionary->find(key);
    // Map entries do not move, so the pointer holds until ResetForTests.
    return it == m_WachterDictionary->end() ? nullptr : &it->second;
}

void Profiler::ResetForTests() {
    m_WachterDictionary.reset();
    m_WachterMems.reset();
}

} // namespace Quern

namespace {

const bool resetRegistered =
    Engine::ResetRegistry::Add("Quern::Profiler", [] { Quern::Profiler::ResetForTests(); });

} // namespace
