/*
 * Registers AudioSource with the Lua registrar, between a BeginClass and EndClass pair that must
 * enclose its entries. Methods are bound through wrappers made from member pointers, while plain
 * fields are given by name alone.
 */
#include "engine/audio/lua/Engine_AudioSourceWrap.h"

#include "engine/audio/AudioSource.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_AudioSourceWrap::Register(LuaRegistrar& r) {
    r.BeginClass<AudioSource, Behaviour>("AudioSource");
    r.Function("Play", &LuaFunctionOf<&AudioSource::Play>);
    r.Function("PlayDelayed", &LuaFunctionOf<&AudioSource::PlayDelayed>);
    r.Function("PlayScheduled", &LuaFunctionOf<&AudioSource::PlayScheduled>);
    r.Function("PlayOneShot", &LuaFunctionOf<&AudioSource::PlayOneShot>);
    r.Function("Stop", &LuaFunctionOf<&AudioSource::Stop>);
    r.Function("Pause", &LuaFunctionOf<&AudioSource::Pause>);
    r.Function("UnPause", &LuaFunctionOf<&AudioSource::UnPause>);
    r.Field("clip");
    r.Field("volume");
    r.Field("pitch");
    // The playback position goes through a getter and setter pair instead of a field, so a
    // script's assignment runs SetTime.
    r.Var("time", &LuaGetter<&AudioSource::Time>, &LuaSetter<&AudioSource::SetTime>);
    r.Var("timeSamples", &LuaGetter<&AudioSource::TimeSamples>, &LuaSetter<&AudioSource::SetTimeSamples>);
    // No setter is supplied: playback changes through calls such as Play and Stop.
    r.Var("isPlaying", &LuaGetter<&AudioSource::IsPlaying>, nullptr);
    r.Field("loop");
    r.Field("mute");
    r.Field("priority");
    r.Field("spatialBlend");
    r.Field("minDistance");
    r.Field("maxDistance");
    r.Field("dopplerLevel");
    r.Field("outputAudioMixerGroup");
    r.EndClass();
}

} // namespace Engine
