/*
 * Loads audio clips and keeps their loaders in one cache, split by audio type and then by path.
 * Both create functions look in the cache first and load only on a miss; the release functions
 * give the loader's reference back and drop the entry. AudioHub builds on this: it plays clips by
 * path and releases a music or noise track when it stops or replaces it. Because a cached clip is
 * shared by everyone who asks for the path, releasing it affects all of them.
 */
#include "render/audio/AudioFactory.h"

#include "engine/core/ResetRegistry.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"

namespace BrixFramework {

namespace {

constexpr AudioType kTypes[] = {AudioType::Music, AudioType::SFX, AudioType::UISfx, AudioType::Vocal,
                                AudioType::Noise};

Engine::AudioClip* ClipOf(const Quern::LoaderBase& loader) {
    return loader.ResultAs<Engine::AudioClip>();
}

} // namespace

AudioFactory& AudioFactory::Instance() {
    static AudioFactory inst;
    // Creates the five maps in advance, since TypeMap uses at(), which throws for a missing key
    // instead of adding it.
    if (inst.audioClipDict.empty()) {
        for (AudioType t : kTypes) {
            inst.audioClipDict[t];
        }
    }
    return inst;
}

void AudioFactory::Init() {
    auto& dict = Instance().audioClipDict;
    dict.clear();
    for (AudioType t : kTypes) {
        dict[t];
    }
}

AudioFactory::PathMap& AudioFactory::TypeMap(AudioType type) {
    return Instance().audioClipDict.at(type);
}

void AudioFactory::Cache(AudioType type, std::string_view path, std::shared_ptr<Quern::LoaderBase> loader) {
    PathMap& map = TypeMap(type);
    auto it = map.find(path);
    if (it == map.end()) {
        map.emplace(std::string(path), std::move(loader));
        return;
    }
    // The entry holds one reference: give back the one it replaces.
    Quern::LoaderFactory::ReleaseLoader(it->second, false);
    it->second = std::move(loader);
}

Engine::AudioClip* AudioFactory::CreateAudioClipSync(std::string_view audioPath, AudioType audioType) {
    PathMap& map = TypeMap(audioType);
    // A hit takes no further reference, so one release is enough however often the clip was
    // requested.
    if (auto it = map.find(audioPath); it != map.end()) {
        return ClipOf(*it->second);
    }
    auto loader = Quern::LoaderFactory::LoadFile(audioPath, Quern::LoaderMode::Sync);
    Engine::AudioClip* clip = loader ? ClipOf(*loader) : nullptr;
    // Nothing is cached for a failed load, so the next request for the path tries again.
    if (clip == nullptr) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        return nullptr;
    }
    // AudioHub::SwitchMusicBySource compares this name with the requested path to tell whether the
    // track is already playing.
    clip->SetName(audioPath);
    map.emplace(std::string(audioPath), std::move(loader));
    return clip;
}

void AudioFactory::CreateAudioClipAsync(std::string_view audioPath, LoadedFunc loadedFunc,
                                        AudioType audioType) {
    PathMap& map = TypeMap(audioType);
    if (auto it = map.find(audioPath); it != map.end()) {
        if (loadedFunc) {
            loadedFunc(ClipOf(*it->second));
        }
        return;
    }
    // The path is copied into the callback because the caller's string_view may be gone when the
    // load completes. Two requests made before the first completes both miss the cache and load;
    // the second completion then replaces the first entry through Cache.
    Quern::LoaderFactory::LoadFile(audioPath, Quern::LoaderMode::Async,
                                   [path = std::string(audioPath), func = std::move(loadedFunc),
                                    audioType](bool isOk, Quern::LoaderBase& loader) {
                                       auto self = loader.shared_from_this();
                                       if (!isOk) {
                                           Quern::LoaderFactory::ReleaseLoader(self, false);
                                           return;
                                       }
                                       // Cached before the callback runs, so a callback that asks
                                       // for the same path again finds the entry.
                                       Cache(audioType, path, self);
                                       if (func) {
                                           func(ClipOf(loader));
                                       }
                                   });
}

void AudioFactory::ReleaseAudio(std::string_view audioPath) {
    for (auto& [type, map] : Instance().audioClipDict) {
        if (auto it = map.find(audioPath); it != map.end()) {
            Quern::LoaderFactory::ReleaseLoader(it->second, false);
            // Erases from the inner map only, so the loop over the types stays valid.
            map.erase(it);
        }
    }
}

void AudioFactory::ReleaseAudioByType(AudioType theType) {
    PathMap& map = TypeMap(theType);
    for (auto& [path, loader] : map) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
    // The type keeps its empty map, which TypeMap needs for later requests.
    map.clear();
}

void AudioFactory::CleanAllAudio() {
    for (AudioType t : kTypes) {
        ReleaseAudioByType(t);
    }
}

int AudioFactory::CachedCount(AudioType type) {
    return static_cast<int>(TypeMap(type).size());
}

const Quern::LoaderBase* AudioFactory::Entry(AudioType type, std::string_view audioPath) {
    const PathMap& map = TypeMap(type);
    auto it = map.find(audioPath);
    return it != map.end() ? it->second.get() : nullptr;
}

} // namespace BrixFramework

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("BrixFramework::AudioFactory",
                                                        [] { BrixFramework::AudioFactory::CleanAllAudio(); });

} // namespace
