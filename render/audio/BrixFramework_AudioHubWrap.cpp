#include "render/audio/BrixFramework_AudioHubWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/audio/AudioHub.h"

void BrixFramework_AudioHubWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::AudioHub;
    r.BeginClass<AudioHub>("AudioHub");
    r.Function("PlayUISfxByPath", &LuaFunctionOf<&AudioHub::PlayUISfxByPath>);
    r.Var("LoadAudioSync", &LuaGetter<&AudioHub::LoadAudioSync>, &LuaSetter<&AudioHub::LoadAudioSync>);
    r.EndClass();
}
