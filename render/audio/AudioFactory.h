#pragma once

#include "engine/assets/AudioClip.h"
#include "render/audio/AudioType.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Quern {
class LoaderBase;
}

namespace BrixFramework {

// The loaders of the audio clips the game plays, per channel type and path; each entry holds one
// reference on its loader until it is released. A type outside the five throws std::out_of_range.
class AudioFactory {
public:
    using LoadedFunc = std::function<void(Engine::AudioClip*)>;

    static AudioFactory& Instance();

    // Fresh, empty maps for the five types (the previous loaders are not released).
    static void Init();
    // The clip at `audioPath`, loaded now and named after the path; none when it does not load.
    static Engine::AudioClip* CreateAudioClipSync(std::string_view audioPath, AudioType audioType);
    // Calls `loadedFunc` with the clip: at once when it is cached, otherwise when its load completes; a
    // load that fails does not call back.
    static void CreateAudioClipAsync(std::string_view audioPath, LoadedFunc loadedFunc, AudioType audioType);
    // Releases the entry of `audioPath` in every type.
    static void ReleaseAudio(std::string_view audioPath);
    static void ReleaseAudioByType(AudioType theType);
    static void CleanAllAudio();

    // Entries of a type.
    static int CachedCount(AudioType type);
    // The loader of an entry; none when the type has no entry for the path.
    static const Quern::LoaderBase* Entry(AudioType type, std::string_view audioPath);

private:
    using PathMap = std::map<std::string, std::shared_ptr<Quern::LoaderBase>, std::less<>>;
    static PathMap& TypeMap(AudioType type);
    static void Cache(AudioType type, std::string_view path, std::shared_ptr<Quern::LoaderBase> loader);

    std::map<AudioType, PathMap> audioClipDict;
};

} // namespace BrixFramework
