#include "render/audio/AudioHub.h"

#include "engine/core/Transform.h"
#include "render/audio/AudioFactory.h"

#include <string>

namespace BrixFramework {

AudioHub& AudioHub::Instance() {
    static AudioHub ins;
    return ins;
}

Engine::AudioSource& AudioHub::UISource() {
    AudioHub& hub = Instance();
    if (Engine::AudioSource* source = hub.UISFXSource.Get()) {
        return *source;
    }
    if (!hub.AudioRoot) {
        hub.AudioRoot = &Engine::GameObject::Create("AudioSourceRoot");
    }
    Engine::GameObject& go = Engine::GameObject::Create("UISFXSource");
    go.GetTransform().SetParent(&hub.AudioRoot->GetTransform(), false);
    Engine::AudioSource& source = go.AddComponent<Engine::AudioSource>();
    hub.UISFXSource = &source;
    return source;
}

void AudioHub::PlayUISfxByPath(std::string_view path, int prop, float volume) {
    if (LoadAudioSync) {
        if (Engine::AudioClip* clip = AudioFactory::CreateAudioClipSync(path, AudioType::UISfx)) {
            PlayUISfx(clip, prop, volume);
        }
        return;
    }
    AudioFactory::CreateAudioClipAsync(
        path, [prop, volume](Engine::AudioClip* clip) { PlayUISfx(clip, prop, volume); }, AudioType::UISfx);
}

void AudioHub::PlayUISfx(Engine::AudioClip* clip, int prop, float /*volume*/) {
    if (clip == nullptr) {
        return;
    }
    Engine::AudioSource& source = UISource();
    if (prop == 0) {
        source.PlayOneShot(clip, 1);
        return;
    }
    AudioHub& hub = Instance();
    if (source.IsPlaying()) {
        if (prop < hub.UISFXProp) {
            return;
        }
        source.Stop();
    }
    source.clip = clip;
    source.Play();
    hub.UISFXProp = prop;
}

void AudioHub::StopUISfx() {
    if (Engine::AudioSource* source = Instance().UISFXSource.Get();
        source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

void AudioHub::ResetForTests() {
    AudioHub& hub = Instance();
    hub.AudioRoot.Reset();
    hub.UISFXSource.Reset();
    hub.UISFXProp = 0;
    LoadAudioSync = false;
}

} // namespace BrixFramework
