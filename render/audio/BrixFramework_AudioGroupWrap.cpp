/*
 * Publishes AudioGroup to Lua scripts, which build a group from two string lists, draw a path from
 * it and read its total weight, for which no setter is bound.
 */
#include "render/audio/BrixFramework_AudioGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/audio/AudioGroup.h"

#include <string>
#include <vector>

void BrixFramework_AudioGroupWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::AudioGroup;
    r.BeginClass<AudioGroup>("AudioGroup");
    r.Function("New", &LuaNew<AudioGroup, LuaCtor<std::vector<std::string>, std::vector<std::string>>>);
    r.Function("getRandomAudioPath", &LuaFunctionOf<&AudioGroup::getRandomAudioPath>);
    r.Var("totalWeight", &LuaGetter<&AudioGroup::totalWeight>, nullptr);
    r.EndClass();
}
