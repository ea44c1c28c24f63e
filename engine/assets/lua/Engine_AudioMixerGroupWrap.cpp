/*
 * Registers AudioMixerGroup with the scripts as a class derived from Object, whose path can be
 * read but has no setter.
 */
#include "engine/assets/lua/Engine_AudioMixerGroupWrap.h"

#include "engine/assets/AudioMixerGroup.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_AudioMixerGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<AudioMixerGroup, Object>("AudioMixerGroup");
    r.Var("path", &LuaGetter<&AudioMixerGroup::Path>, nullptr);
    r.EndClass();
}

} // namespace Engine
