/*
 * Publishes AudioHub to Lua scripts under one class name, forwarding each registered function to a
 * static C++ method. Because those methods act on the single instance, a script can call them
 * without holding an object. Function and Var name no class themselves, so each of them has to
 * stand between BeginClass and EndClass.
 */
#include "render/audio/BrixFramework_AudioHubWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/audio/AudioHub.h"

#include <memory>

namespace {

using BrixFramework::AudioHub;

// The single instance lives for the process; scripts hold it without owning it.
std::shared_ptr<AudioHub> Instance() {
    // An empty owner combined with the address of the static object: the pointer is usable, yet
    // its use count is 0 and its release never runs a deleter.
    return std::shared_ptr<AudioHub>(std::shared_ptr<AudioHub>(), &AudioHub::Instance());
}

} // namespace

void BrixFramework_AudioHubWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<AudioHub>("AudioHub");
    // An object made this way has source and volume fields of its own, which the static operations
    // do not touch, since they work on the single instance.
    r.Function("New", &LuaNew<AudioHub, LuaCtor<>>);
    r.Function("Init", &LuaFunctionOf<&AudioHub::Init>);
    r.Function("SetAudioMixerGroup", &LuaFunctionOf<&AudioHub::SetAudioMixerGroup>);
    r.Function("SetBaseVolume", &LuaFunctionOf<&AudioHub::SetBaseVolume>);
    r.Function("SetSourceVolume", &LuaFunctionOf<&AudioHub::SetSourceVolume>);
    r.Function("PlaySFX", &LuaFunctionOf<&AudioHub::PlaySFX>);
    // A second script name for PlaySFX: both names run the same method and so share the SFX source
    // and its volume scale.
    r.Function("PlayAnimSFX", &LuaFunctionOf<&AudioHub::PlaySFX>);
    r.Function("PlayUISfx", &LuaFunctionOf<&AudioHub::PlayUISfx>);
    r.Function("PlayVoice", &LuaFunctionOf<&AudioHub::PlayVoice>);
    r.Function("PlayMusic", &LuaFunctionOf<&AudioHub::PlayMusic>);
    r.Function("PlayFloorNoise", &LuaFunctionOf<&AudioHub::PlayFloorNoise>);
    r.Function("PlaySFXByPath", &LuaFunctionOf<&AudioHub::PlaySFXByPath>);
    r.Function("PlayUISfxByPath", &LuaFunctionOf<&AudioHub::PlayUISfxByPath>);
    r.Function("PlayVoiceByPath", &LuaFunctionOf<&AudioHub::PlayVoiceByPath>);
    r.Function("PlayMusicByPath", &LuaFunctionOf<&AudioHub::PlayMusicByPath>);
    r.Function("PlayFloorNoiseByPath", &LuaFunctionOf<&AudioHub::PlayFloorNoiseByPath>);
    r.Function("StopMusic", &LuaFunctionOf<&AudioHub::StopMusic>);
    r.Function("StopFloorNoise", &LuaFunctionOf<&AudioHub::StopFloorNoise>);
    r.Function("StopVoice", &LuaFunctionOf<&AudioHub::StopVoice>);
    r.Function("StopUISfx", &LuaFunctionOf<&AudioHub::StopUISfx>);
    r.Function("StopSfx", &LuaFunctionOf<&AudioHub::StopSfx>);
    r.Function("PauseAudio", &LuaFunctionOf<&AudioHub::PauseAudio>);
    r.Function("UnPauseAudio", &LuaFunctionOf<&AudioHub::UnPauseAudio>);
    r.Function("HasMusic", &LuaFunctionOf<&AudioHub::HasMusic>);
    r.Function("FadeInMusic", &LuaFunctionOf<&AudioHub::FadeInMusic>);
    r.Function("FadeOutMusic", &LuaFunctionOf<&AudioHub::FadeOutMusic>);
    r.Function("FadeOutBGM", &LuaFunctionOf<&AudioHub::FadeOutBGM>);
    r.Function("SwitchMusicBySource", &LuaFunctionOf<&AudioHub::SwitchMusicBySource>);
    r.Function("SwitchMusic", &LuaFunctionOf<&AudioHub::SwitchMusic>);
    r.Function("SwitchFloorNoise", &LuaFunctionOf<&AudioHub::SwitchFloorNoise>);
    r.Function("initAudioGroups", &LuaFunctionOf<&AudioHub::initAudioGroups>);
    r.Function("randomPlayInAudioGroup", &LuaFunctionOf<&AudioHub::randomPlayInAudioGroup>);
    r.Function("playAudioGroupByIndex", &LuaFunctionOf<&AudioHub::playAudioGroupByIndex>);
    // Bound with a setter as well, so a script can switch loading by path between synchronous and
    // asynchronous while the game runs.
    r.Var("LoadAudioSync", &LuaGetter<&AudioHub::LoadAudioSync>, &LuaSetter<&AudioHub::LoadAudioSync>);
    r.Var("instance", &LuaGetter<&Instance>, nullptr);
    r.EndClass();
}
