/*
 * Plays the game's audio through five sources, one per AudioType, held by a single hub object.
 * Init or MakeBuiltInRoot fills the sources, and most calls quietly do nothing while theirs is
 * missing. The ByPath functions get a clip from AudioFactory and pass it to the matching play
 * function: effects use one-shots, UI sounds and voice follow a priority rule, and music and floor
 * noise loop and remember their path so that the clip can be released later. Fades are tweens
 * identified by the name of the source's object, so a new fade replaces the one running on that
 * source.
 */
#include "render/audio/AudioHub.h"

#include "engine/assets/AudioMixer.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "kits/Tween.h"
#include "render/audio/AudioFactory.h"

#include <stdexcept>
#include <string>

namespace BrixFramework {

namespace {

// Source object names in the order they are looked up or made.
constexpr const char* kSourceNames[] = {"SFXSource", "UISFXSource", "MusicSource", "VoiceSource",
                                        "NoiseSource"};

void StopIfPlaying(Engine::AudioSource* source) {
    if (source != nullptr && source->IsPlaying()) {
        source->Stop();
    }
}

// The number is cast to Kits::Ease further down, so values outside 1 to 31 are turned away first.
// Fade and SwitchMusicBySource then return without touching the source.
bool ValidEase(int ease) {
    return ease >= 1 && ease <= 31;
}

} // namespace

AudioHub& AudioHub::Instance() {
    static AudioHub ins;
    return ins;
}

void AudioHub::MakeBuiltInRoot() {
    AudioHub& hub = Instance();
    hub.AudioRoot = &Engine::GameObject::Create("AudioSourceRoot");
    // Runs parallel to kSourceNames: entry i here receives the source named by entry i there. Init
    // has the same table, so a change of order or a new source must be made in all three places.
    Engine::Ref<Engine::AudioSource>* fields[] = {&hub.SFXSource, &hub.UISFXSource, &hub.MusicSource,
                                                  &hub.VoiceSource, &hub.NoiseSource};
    for (size_t i = 0; i < std::size(kSourceNames); ++i) {
        Engine::GameObject& go = Engine::GameObject::Create(kSourceNames[i]);
        go.GetTransform().SetParent(&hub.AudioRoot->GetTransform(), false);
        *fields[i] = &go.AddComponent<Engine::AudioSource>();
    }
}

void AudioHub::Init(std::string_view path) {
    if (path.empty()) {
        return;
    }
    // The template's loader is kept for the process.
    auto loader = Quern::LoaderFactory::LoadFile(path, Quern::LoaderMode::Sync);
    AudioHub& hub = Instance();
    Engine::GameObject* root = loader && loader->IsSuccess() ? loader->GetClone() : nullptr;
    if (root != nullptr) {
        hub.AudioRoot = root;
        Engine::Ref<Engine::AudioSource>* fields[] = {&hub.SFXSource, &hub.UISFXSource, &hub.MusicSource,
                                                      &hub.VoiceSource, &hub.NoiseSource};
        // One missing source is enough to reject the template. If four of the five are found, the
        // clone is destroyed and MakeBuiltInRoot overwrites all five references, including the
        // four that were found.
        bool complete = true;
        for (size_t i = 0; i < std::size(kSourceNames); ++i) {
            Engine::GameObject* go = Engine::GameObject::Find(kSourceNames[i]);
            Engine::AudioSource* source = go != nullptr ? go->GetComponent<Engine::AudioSource>() : nullptr;
            *fields[i] = source;
            complete = complete && source != nullptr;
        }
        if (complete) {
            return;
        }
        Engine::Object::Destroy(root);
    }
    MakeBuiltInRoot();
}

void AudioHub::SetAudioMixerGroup(AudioType sourceType, std::string_view mixerPath,
                                  std::string_view groupName) {
    if (mixerPath.empty() || groupName.empty()) {
        return;
    }
    // The mixer's loader is kept for the process.
    auto loader = Quern::LoaderFactory::LoadFile(mixerPath, Quern::LoaderMode::Sync);
    auto* mixer = loader && loader->IsSuccess() ? loader->ResultAs<Engine::AudioMixer>() : nullptr;
    if (mixer == nullptr) {
        return;
    }
    const auto groups = mixer->FindMatchingGroups(groupName);
    // Needs the source to exist, so this has an effect only after the sources are set up. When
    // several groups match, the first one is used.
    if (Engine::AudioSource* source = GetAudioSource(sourceType); source != nullptr && !groups.empty()) {
        source->outputAudioMixerGroup = groups.front();
    }
}

Engine::AudioSource& AudioHub::UISource() {
    // UI sounds work without a prior Init. The fallback builds a complete root, so it replaces the
    // other four sources too, not just this one.
    if (!Instance().UISFXSource) {
        MakeBuiltInRoot();
    }
    return *Instance().UISFXSource;
}

Engine::AudioSource* AudioHub::GetAudioSource(AudioType audioType) {
    AudioHub& hub = Instance();
    switch (audioType) {
    case AudioType::Music:
        return hub.MusicSource.Get();
    case AudioType::SFX:
        return hub.SFXSource.Get();
    case AudioType::UISfx:
        return hub.UISFXSource.Get();
    case AudioType::Vocal:
        return hub.VoiceSource.Get();
    case AudioType::Noise:
        return hub.NoiseSource.Get();
    }
    // Reached for a value outside the five types; callers have to expect null for this and for a
    // source that is not there.
    return nullptr;
}

float* AudioHub::BaseVolume(AudioType type) {
    AudioHub& hub = Instance();
    switch (type) {
    case AudioType::Music:
        return &hub.MusicBaseVolume;
    case AudioType::SFX:
        return &hub.SFXBaseVolume;
    case AudioType::UISfx:
        return &hub.UISFXBaseVolume;
    case AudioType::Vocal:
        return &hub.VoiceBaseVolume;
    case AudioType::Noise:
        return &hub.NoiseBaseVolume;
    }
    return nullptr;
}

float AudioHub::_getSourceBaseVolume(AudioType sourceType) {
    const float* base = BaseVolume(sourceType);
    // An unknown type is neutral: a factor of 1 leaves the requested volume as it is.
    return base != nullptr ? *base : 1.0f;
}

void AudioHub::SetBaseVolume(AudioType sourceType, float baseVolume) {
    // Values outside 0 to 4 are ignored and the old base stays. The new base does not change a
    // source at once; it counts from the next volume that is set through it.
    if (float* base = BaseVolume(sourceType); base != nullptr && baseVolume >= 0 && baseVolume <= 4) {
        *base = baseVolume;
    }
}

void AudioHub::SetSourceVolume(AudioType sourceType, float volume) {
    if (Engine::AudioSource* source = GetAudioSource(sourceType)) {
        // A base of 0.5 and a volume of 0.8 set the source to 0.4.
        source->SetVolume(_getSourceBaseVolume(sourceType) * volume);
    }
}

void AudioHub::PlaySFX(Engine::AudioClip* clip, float volume) {
    if (Engine::AudioSource* source = Instance().SFXSource.Get(); source != nullptr && clip != nullptr) {
        source->PlayOneShot(clip, volume);
    }
}

void AudioHub::PlayPrioritised(Engine::AudioSource* source, int& stored, Engine::AudioClip* clip,
                               int priority) {
    if (source == nullptr || clip == nullptr) {
        return;
    }
    // Priority 0 stands outside the ranking: the clip is played as a one-shot, without stopping
    // the source or changing the stored priority.
    if (priority == 0) {
        source->PlayOneShot(clip, 1);
        return;
    }
    if (source->IsPlaying()) {
        // The stored priority matters only while the source plays. If 5 is playing, a request with
        // 3 is dropped, while 5 or 7 stops it and takes over, so equal priority wins for the
        // newcomer.
        if (priority < stored) {
            return;
        }
        source->Stop();
    }
    source->clip = clip;
    source->Play();
    stored = priority;
}

void AudioHub::PlayUISfx(Engine::AudioClip* clip, int prop, float /*volume*/) {
    // Checked before UISource is called, so a missing clip does not cause the sources to be built.
    if (clip != nullptr) {
        PlayPrioritised(&UISource(), Instance().UISFXProp, clip, prop);
    }
}

void AudioHub::PlayVoice(Engine::AudioClip* clip, int priority, float /*volume*/) {
    PlayPrioritised(Instance().VoiceSource.Get(), Instance().VoiceProp, clip, priority);
}

void AudioHub::PlayLooping(Engine::AudioSource* source, std::string& current, float baseVolume,
                           Engine::AudioClip* clip, float volume, std::string_view audioPath) {
    if (source == nullptr || clip == nullptr) {
        return;
    }
    if (source->IsPlaying()) {
        source->Stop();
        // Releases the track being replaced. Its path must differ from the new one, because the
        // new clip is already in the cache and releasing the same path would drop it just before
        // it plays.
        if (!current.empty() && current != audioPath) {
            AudioFactory::ReleaseAudio(current);
        }
    }
    source->clip = clip;
    current = audioPath;
    // A volume of -1 means keep the source's present volume. SwitchMusicBySource relies on this to
    // start its fade-in from the level the fade-out reached.
    if (volume != -1) {
        source->SetVolume(baseVolume * volume);
    }
    source->loop = true;
    source->Play();
}

void AudioHub::PlayMusic(Engine::AudioClip* clip, float volume, std::string_view audioPath) {
    AudioHub& hub = Instance();
    PlayLooping(hub.MusicSource.Get(), hub.CurrentMusicPath, hub.MusicBaseVolume, clip, volume, audioPath);
}

void AudioHub::PlayFloorNoise(Engine::AudioClip* clip, float volume, std::string_view audioPath) {
    AudioHub& hub = Instance();
    PlayLooping(hub.NoiseSource.Get(), hub.CurrentNoisePath, hub.NoiseBaseVolume, clip, volume, audioPath);
}

// In sync mode, or when the clip is cached, play runs before this returns; otherwise it runs when
// the load completes. The lambdas passed in therefore capture their values by copy.
void AudioHub::PlayByPath(std::string_view path, AudioType type,
                          std::function<void(Engine::AudioClip*)> play) {
    if (LoadAudioSync) {
        if (Engine::AudioClip* clip = AudioFactory::CreateAudioClipSync(path, type)) {
            play(clip);
        }
        return;
    }
    AudioFactory::CreateAudioClipAsync(path, std::move(play), type);
}

void AudioHub::PlaySFXByPath(std::string_view path, float volume) {
    PlayByPath(path, AudioType::SFX, [volume](Engine::AudioClip* clip) { PlaySFX(clip, volume); });
}

void AudioHub::PlayUISfxByPath(std::string_view path, int prop, float volume) {
    PlayByPath(path, AudioType::UISfx,
               [prop, volume](Engine::AudioClip* clip) { PlayUISfx(clip, prop, volume); });
}

void AudioHub::PlayVoiceByPath(std::string_view path, int priority, float volume) {
    PlayByPath(path, AudioType::Vocal,
               [priority, volume](Engine::AudioClip* clip) { PlayVoice(clip, priority, volume); });
}

void AudioHub::PlayMusicByPath(std::string_view path, float volume) {
    // Music is loaded synchronously whatever LoadAudioSync says. If the load fails, PlayLooping
    // returns on the null clip and the current track plays on.
    PlayMusic(AudioFactory::CreateAudioClipSync(path, AudioType::Music), volume, path);
}

void AudioHub::PlayFloorNoiseByPath(std::string_view path, float volume) {
    PlayFloorNoise(AudioFactory::CreateAudioClipSync(path, AudioType::Noise), volume, path);
}

void AudioHub::StopLooping(Engine::AudioSource* source, std::string& current) {
    // The source stops before its clip's loader is released.
    StopIfPlaying(source);
    if (!current.empty()) {
        AudioFactory::ReleaseAudio(current);
        // Cleared only after the release, which still reads the string. The empty path keeps a
        // second stop from releasing again.
        current.clear();
    }
}

void AudioHub::StopMusic() {
    StopLooping(Instance().MusicSource.Get(), Instance().CurrentMusicPath);
}

void AudioHub::StopFloorNoise() {
    StopLooping(Instance().NoiseSource.Get(), Instance().CurrentNoisePath);
}

void AudioHub::StopVoice() {
    StopIfPlaying(Instance().VoiceSource.Get());
}

void AudioHub::StopUISfx() {
    StopIfPlaying(Instance().UISFXSource.Get());
}

void AudioHub::StopSfx() {
    StopIfPlaying(Instance().SFXSource.Get());
}

void AudioHub::PauseAudio(AudioType audioType) {
    if (Engine::AudioSource* s = GetAudioSource(audioType)) {
        s->Pause();
    }
}

void AudioHub::UnPauseAudio(AudioType audioType) {
    if (Engine::AudioSource* s = GetAudioSource(audioType)) {
        s->UnPause();
    }
}

bool AudioHub::HasMusic() {
    const Engine::AudioSource* s = Instance().MusicSource.Get();
    return s != nullptr && s->IsPlaying();
}

AudioHub::FadeSequence& AudioHub::checkFadeSeqPlaying(std::string_view fadeName) {
    AudioHub& hub = Instance();
    // Made on demand for any name, so that a fade on another source has somewhere to go.
    std::unique_ptr<FadeSequence>& seq = fadeName == "NoiseSource" ? hub.fadeNoiseSeq : hub.fadeSeq;
    if (!seq) {
        seq = std::make_unique<FadeSequence>();
    }
    // Ends the fade already running under this name, so that two tweens do not pull at the same
    // volume.
    Kits::Tween::Kill(fadeName, false);
    // The list holds its tweens weakly; dropping the expired ones here keeps it from growing with
    // every fade.
    std::erase_if(*seq, [](const std::weak_ptr<Kits::Tweener>& t) { return t.expired(); });
    return *seq;
}

void AudioHub::Fade(float duration, float endVolume, int fadeEase, Engine::AudioSource* source, bool fadeIn) {
    // Checked before the running fade is killed, so a call with a bad ease leaves that fade alone.
    if (!ValidEase(fadeEase) || source == nullptr) {
        return;
    }
    const std::string name(source->GetGameObject().Name());
    FadeSequence& seq = checkFadeSeqPlaying(name);
    // Too short to tween, so the volume is set directly. A duration of 0.00005 counts as immediate
    // when fading in but still makes a tween when fading out. endVolume is applied as given,
    // without the base volume.
    if (duration <= (fadeIn ? 0.0001f : 0.0f)) {
        source->SetVolume(endVolume);
        return;
    }
    auto tween = Kits::Tween::Fade(*source, endVolume, duration);
    tween->SetEase(static_cast<Kits::Ease>(fadeEase)).SetId(name);
    if (fadeIn) {
        // Holds the source through a Ref, because it may be destroyed before the tween completes.
        tween->OnComplete([s = Engine::Ref<Engine::AudioSource>(source), endVolume] {
            if (Engine::AudioSource* live = s.Get()) {
                live->SetVolume(endVolume);
            }
        });
    }
    seq.push_back(tween);
}

void AudioHub::FadeInMusic(float duration, float endVolume, int fadeEase, Engine::AudioSource* source) {
    Fade(duration, endVolume, fadeEase, source, true);
}

void AudioHub::FadeOutMusic(float duration, float endVolume, int fadeEase, Engine::AudioSource* source) {
    Fade(duration, endVolume, fadeEase, source, false);
}

void AudioHub::FadeOutBGM(float duration, float endVolume, int fadeEase) {
    FadeOutMusic(duration, endVolume, fadeEase, Instance().MusicSource.Get());
}

void AudioHub::SwitchMusicBySource(std::string_view musicPath, float fadeOut, float fadeoutVolume,
                                   float fadeIn, float volume, int fadeEase, Engine::AudioSource* source) {
    if (!ValidEase(fadeEase) || source == nullptr) {
        return;
    }
    const std::string name(source->GetGameObject().Name());
    // Kills a pending fade-out along with its completion, so of two quick switches the earlier one
    // does not start its track afterwards.
    FadeSequence& seq = checkFadeSeqPlaying(name);
    // The requested track is already playing: it is not restarted, only faded to the new volume.
    if (source->IsPlaying() && source->clip && source->clip->Name() == musicPath) {
        FadeInMusic(fadeIn, volume, fadeEase, source);
        return;
    }
    // Runs after the fade-out, possibly many frames later, so it owns a copy of the path and
    // checks that the source still exists. Music and noise sources get the new track; any other
    // source only gets the fade-in.
    auto start = [path = std::string(musicPath), s = Engine::Ref<Engine::AudioSource>(source), fadeIn, volume,
                  fadeEase] {
        Engine::AudioSource* live = s.Get();
        if (live == nullptr) {
            return;
        }
        AudioHub& hub = Instance();
        if (live == hub.MusicSource.Get()) {
            PlayMusicByPath(path, -1);
        } else if (live == hub.NoiseSource.Get()) {
            PlayFloorNoiseByPath(path, -1);
        }
        FadeInMusic(fadeIn, volume, fadeEase, live);
    };
    // Without a fade-out the new track starts within this call.
    if (fadeOut <= 0) {
        start();
        return;
    }
    // With fadeOut 1, fadeoutVolume 0, fadeIn 2 and volume 0.8, the old track sinks to 0 over a
    // duration of 1, then the new one starts at 0 and rises to 0.8 over 2.
    auto tween = Kits::Tween::Fade(*source, fadeoutVolume, fadeOut);
    tween->SetEase(static_cast<Kits::Ease>(fadeEase)).SetId(name);
    tween->OnComplete(std::move(start));
    seq.push_back(tween);
}

void AudioHub::SwitchMusic(std::string_view musicPath, float fadeOut, float fadeoutVolume, float fadeIn,
                           float volume, int fadeEase) {
    SwitchMusicBySource(musicPath, fadeOut, fadeoutVolume, fadeIn, volume, fadeEase,
                        Instance().MusicSource.Get());
}

void AudioHub::SwitchFloorNoise(std::string_view musicPath, float fadeOut, float fadeoutVolume, float fadeIn,
                                float volume, int fadeEase) {
    SwitchMusicBySource(musicPath, fadeOut, fadeoutVolume, fadeIn, volume, fadeEase,
                        Instance().NoiseSource.Get());
}

void AudioHub::initAudioGroups(int groupId, std::vector<std::string> clipList,
                               const std::vector<std::string>& weightList) {
    AudioHub& hub = Instance();
    // Tested explicitly because emplace would silently keep the old group. The throw leaves the
    // registered group unchanged.
    if (hub.audioGroupDict.contains(groupId)) {
        throw std::invalid_argument("initAudioGroups: group " + std::to_string(groupId) +
                                    " is already registered");
    }
    hub.audioGroupDict.emplace(groupId, AudioGroup(std::move(clipList), weightList));
}

void AudioHub::randomPlayInAudioGroup(int groupId) {
    const auto& groups = Instance().audioGroupDict;
    if (auto it = groups.find(groupId); it != groups.end()) {
        // An unknown group or an empty pick plays nothing.
        if (std::string path = it->second.getRandomAudioPath(); !path.empty()) {
            PlaySFXByPath(path, 1);
        }
    }
}

void AudioHub::playAudioGroupByIndex(int groupId, int index) {
    const auto& groups = Instance().audioGroupDict;
    auto it = groups.find(groupId);
    // The index counts from 0 and ignores the weights: with three clips 0 to 2 are valid, while -1
    // and 3 do nothing.
    if (it == groups.end() || index < 0 || static_cast<size_t>(index) >= it->second.clips.size()) {
        return;
    }
    if (const std::string& path = it->second.clips[static_cast<size_t>(index)]; !path.empty()) {
        PlaySFXByPath(path, 1);
    }
}

void AudioHub::ResetForTests() {
    AudioHub& hub = Instance();
    // The fades go first, since a fade-out left running could still complete and start a track on
    // the fresh hub.
    Kits::Tween::Kill("MusicSource", false);
    Kits::Tween::Kill("NoiseSource", false);
    // Drops sources, base volumes, priorities, paths and groups in one step. LoadAudioSync is not
    // part of the object, so it is reset separately.
    hub = AudioHub();
    LoadAudioSync = false;
}

} // namespace BrixFramework

namespace {

// Registered during static initialisation, so the reset is known without any call from the hub's
// users.
const bool resetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::AudioHub", [] { BrixFramework::AudioHub::ResetForTests(); });

} // namespace
