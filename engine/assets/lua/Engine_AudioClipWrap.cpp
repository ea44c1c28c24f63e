/*
 * Registers AudioClip with the scripts as a class derived from Object. Its length, channels,
 * frequency and samples can be read; the null in the setter's place leaves them without one.
 */
#include "engine/assets/lua/Engine_AudioClipWrap.h"

#include "engine/assets/AudioClip.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_AudioClipWrap::Register(LuaRegistrar& r) {
    r.BeginClass<AudioClip, Object>("AudioClip");
    r.Var("length", &LuaGetter<&AudioClip::Length>, nullptr);
    r.Var("channels", &LuaGetter<&AudioClip::Channels>, nullptr);
    r.Var("frequency", &LuaGetter<&AudioClip::Frequency>, nullptr);
    r.Var("samples", &LuaGetter<&AudioClip::Samples>, nullptr);
    r.EndClass();
}

} // namespace Engine
