/*
 * Keeps the enabled listeners in one shared list, in the order they were enabled: the last entry
 * hears, and the one before it takes over when that one leaves.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/ResetRegistry.h"

namespace Engine {

AudioListener* AudioListener::Current() {
    // A listener destroyed while listed reads as null.
    std::erase_if(enabled, [](const Ref<AudioListener>& l) { return l.Get() == nullptr; });
    return enabled.empty() ? nullptr : enabled.back().Get();
}

void AudioListener::OnEnable() {
    enabled.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(enabled,
                  [this](const Ref<AudioListener>& l) { return l.Get() == this || l.Get() == nullptr; });
}

} // namespace Engine

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("Engine::AudioListener", [] {
    Engine::AudioListener::SetVolume(1);
    Engine::AudioListener::SetPaused(false);
});

} // namespace
