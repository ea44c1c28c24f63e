#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "render/audio/AudioGroup.h"
#include "render/audio/AudioType.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kits {
class Tweener;
}

namespace BrixFramework {

// The one place where the game makes sound: five channel sources, one per AudioType. Its operations are
// static and act on the single instance. Before Init only the UI channel plays (on a built-in source);
// the other operations do nothing for a channel without a source.
class AudioHub {
public:
    // The fades made on one source; bookkeeping only, each fade runs from the moment it is made.
    using FadeSequence = std::vector<std::weak_ptr<Kits::Tweener>>;

    static AudioHub& Instance();

    // Clones the template at `path` and takes the five sources from it by name; a template that does not
    // load, or lacks a source, gives the built-in "AudioSourceRoot" with default sources.
    static void Init(std::string_view path);
    // Routes the channel's source into the first group of the mixer at `mixerPath` whose path matches
    // `groupName` (see Engine::AudioMixer::FindMatchingGroups); no mixer or no match changes nothing.
    static void SetAudioMixerGroup(AudioType sourceType, std::string_view mixerPath,
                                   std::string_view groupName);
    // Ignored outside 0..4.
    static void SetBaseVolume(AudioType sourceType, float baseVolume);
    // Base volume × `volume`.
    static void SetSourceVolume(AudioType sourceType, float volume);
    static Engine::AudioSource* GetAudioSource(AudioType audioType);
    // 1 for a value that names no channel.
    static float _getSourceBaseVolume(AudioType sourceType);

    // A one-shot on the SFX source with `volume` as its scale.
    static void PlaySFX(Engine::AudioClip* clip, float volume);
    // Plays `clip` on the UI source with priority `prop`: 0 plays as a one-shot over whatever plays; any
    // other priority is dropped while a sound of a higher priority plays, and otherwise stops the source
    // and takes its place. `volume` is not applied: the source's own volume is.
    static void PlayUISfx(Engine::AudioClip* clip, int prop, float volume);
    // The same on the voice source with VoiceProp.
    static void PlayVoice(Engine::AudioClip* clip, int priority, float volume);
    // Loops `clip` on the music (noise) source and remembers `audioPath`; a volume of -1 keeps the source's.
    static void PlayMusic(Engine::AudioClip* clip, float volume, std::string_view audioPath);
    static void PlayFloorNoise(Engine::AudioClip* clip, float volume, std::string_view audioPath);

    // Load the sound (synchronously when LoadAudioSync is set) and play it as above.
    static void PlaySFXByPath(std::string_view path, float volume);
    static void PlayUISfxByPath(std::string_view path, int prop, float volume);
    static void PlayVoiceByPath(std::string_view path, int priority, float volume);
    // Always load synchronously.
    static void PlayMusicByPath(std::string_view path, float volume);
    static void PlayFloorNoiseByPath(std::string_view path, float volume);

    static void StopMusic();
    static void StopFloorNoise();
    static void StopVoice();
    static void StopUISfx();
    static void StopSfx();
    static void PauseAudio(AudioType audioType);
    static void UnPauseAudio(AudioType audioType);
    static bool HasMusic();

    // Kills the running fades tagged `fadeName` and hands back the sequence that name's fades go to.
    static FadeSequence& checkFadeSeqPlaying(std::string_view fadeName);
    // Tween the source's volume to `endVolume`; an ease outside 1..31 or no source does nothing.
    static void FadeInMusic(float duration, float endVolume, int fadeEase, Engine::AudioSource* source);
    static void FadeOutMusic(float duration, float endVolume, int fadeEase, Engine::AudioSource* source);
    static void FadeOutBGM(float duration, float endVolume, int fadeEase);
    // Fades out, starts `musicPath` on the source at the volume the fade left, and fades it in to `volume`.
    static void SwitchMusicBySource(std::string_view musicPath, float fadeOut, float fadeoutVolume,
                                    float fadeIn, float volume, int fadeEase, Engine::AudioSource* source);
    static void SwitchMusic(std::string_view musicPath, float fadeOut, float fadeoutVolume, float fadeIn,
                            float volume, int fadeEase);
    static void SwitchFloorNoise(std::string_view musicPath, float fadeOut, float fadeoutVolume, float fadeIn,
                                 float volume, int fadeEase);

    // Registers a group; an id already registered throws std::invalid_argument and the first stays.
    static void initAudioGroups(int groupId, std::vector<std::string> clipList,
                                const std::vector<std::string>& weightList);
    static void randomPlayInAudioGroup(int groupId);
    static void playAudioGroupByIndex(int groupId, int index);

    // The UI source; the built-in sources are made when the hub has none yet.
    static Engine::AudioSource& UISource();

    // When set, sounds of the SFX, UI and voice channels played by path load synchronously.
    static inline bool LoadAudioSync = false;

    Engine::Ref<Engine::GameObject> AudioRoot;
    Engine::Ref<Engine::AudioSource> SFXSource;
    Engine::Ref<Engine::AudioSource> UISFXSource;
    Engine::Ref<Engine::AudioSource> MusicSource;
    Engine::Ref<Engine::AudioSource> VoiceSource;
    Engine::Ref<Engine::AudioSource> NoiseSource;
    float SFXBaseVolume = 1;
    float UISFXBaseVolume = 1;
    float MusicBaseVolume = 1;
    float VoiceBaseVolume = 1;
    float NoiseBaseVolume = 1;
    // Priority of the last prioritised UI sound and voice.
    int UISFXProp = 0;
    int VoiceProp = 0;
    std::string CurrentMusicPath;
    std::string CurrentNoisePath;
    std::map<int, AudioGroup> audioGroupDict;
    std::unique_ptr<FadeSequence> fadeSeq;
    std::unique_ptr<FadeSequence> fadeNoiseSeq;

    // Forgets the sources and settings, for a fresh engine.
    static void ResetForTests();

private:
    static void MakeBuiltInRoot();
    static float* BaseVolume(AudioType type);
    static void PlayPrioritised(Engine::AudioSource* source, int& stored, Engine::AudioClip* clip,
                                int priority);
    static void PlayLooping(Engine::AudioSource* source, std::string& current, float baseVolume,
                            Engine::AudioClip* clip, float volume, std::string_view audioPath);
    static void StopLooping(Engine::AudioSource* source, std::string& current);
    static void Fade(float duration, float endVolume, int fadeEase, Engine::AudioSource* source, bool fadeIn);
    static void PlayByPath(std::string_view path, AudioType type,
                           std::function<void(Engine::AudioClip*)> play);
};

} // namespace BrixFramework
