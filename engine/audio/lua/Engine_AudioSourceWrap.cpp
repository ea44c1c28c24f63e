#include "engine/audio/lua/Engine_AudioSourceWrap.h"

#include "engine/audio/AudioSource.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

AudioClip* GetClip(const AudioSource* self) {
    return self->clip.Get();
}

void SetClip(AudioSource* self, AudioClip* clip) {
    self->clip = clip;
}

AudioMixerGroup* GetGroup(const AudioSource* self) {
    return self->outputAudioMixerGroup.Get();
}

void SetGroup(AudioSource* self, AudioMixerGroup* group) {
    self->outputAudioMixerGroup = group;
}

} // namespace

void Engine_AudioSourceWrap::Register(LuaRegistrar& r) {
    r.BeginClass<AudioSource, Behaviour>("AudioSource");
    r.Function("Play", &LuaFunctionOf<&AudioSource::Play>);
    r.Function("PlayDelayed", &LuaFunctionOf<&AudioSource::PlayDelayed>);
    r.Function("PlayScheduled", &LuaFunctionOf<&AudioSource::PlayScheduled>);
    r.Function("PlayOneShot", &LuaFunctionOf<&AudioSource::PlayOneShot>);
    r.Function("Stop", &LuaFunctionOf<&AudioSource::Stop>);
    r.Function("Pause", &LuaFunctionOf<&AudioSource::Pause>);
    r.Function("UnPause", &LuaFunctionOf<&AudioSource::UnPause>);
    r.Var("clip", &LuaGetter<&GetClip>, &LuaSetter<&SetClip>);
    r.Var("volume", &LuaGetter<&AudioSource::Volume>, &LuaSetter<&AudioSource::SetVolume>);
    r.Var("pitch", &LuaGetter<&AudioSource::Pitch>, &LuaSetter<&AudioSource::SetPitch>);
    r.Var("time", &LuaGetter<&AudioSource::Time>, &LuaSetter<&AudioSource::SetTime>);
    r.Var("timeSamples", &LuaGetter<&AudioSource::TimeSamples>, &LuaSetter<&AudioSource::SetTimeSamples>);
    r.Var("isPlaying", &LuaGetter<&AudioSource::IsPlaying>, nullptr);
    r.Var("loop", &LuaGetter<&AudioSource::loop>, &LuaSetter<&AudioSource::loop>);
    r.Var("mute", &LuaGetter<&AudioSource::mute>, &LuaSetter<&AudioSource::mute>);
    r.Var("priority", &LuaGetter<&AudioSource::priority>, &LuaSetter<&AudioSource::priority>);
    r.Var("spatialBlend", &LuaGetter<&AudioSource::spatialBlend>, &LuaSetter<&AudioSource::spatialBlend>);
    r.Var("minDistance", &LuaGetter<&AudioSource::minDistance>, &LuaSetter<&AudioSource::minDistance>);
    r.Var("maxDistance", &LuaGetter<&AudioSource::maxDistance>, &LuaSetter<&AudioSource::maxDistance>);
    r.Var("dopplerLevel", &LuaGetter<&AudioSource::dopplerLevel>, &LuaSetter<&AudioSource::dopplerLevel>);
    r.Var("outputAudioMixerGroup", &LuaGetter<&GetGroup>, &LuaSetter<&SetGroup>);
    r.EndClass();
}

} // namespace Engine
