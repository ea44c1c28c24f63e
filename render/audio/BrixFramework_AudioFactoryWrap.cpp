/*
 * Publishes AudioFactory to Lua scripts: the registered functions forward to its C++ methods, and
 * the Instance variable reaches the single object.
 */
#include "render/audio/BrixFramework_AudioFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "render/audio/AudioFactory.h"

#include <memory>

namespace {

using BrixFramework::AudioFactory;

// The single instance lives for the process; scripts hold it without owning it.
std::shared_ptr<AudioFactory> Instance() {
    // The aliasing constructor with an empty owner gives a pointer that has no control block, so
    // dropping the last script reference deletes nothing.
    return std::shared_ptr<AudioFactory>(std::shared_ptr<AudioFactory>(), &AudioFactory::Instance());
}

} // namespace

void BrixFramework_AudioFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<AudioFactory>("AudioFactory");
    r.Function("New", &LuaNew<AudioFactory, LuaCtor<>>);
    r.Function("Init", &LuaFunctionOf<&AudioFactory::Init>);
    r.Function("CreateAudioClipSync", &LuaFunctionOf<&AudioFactory::CreateAudioClipSync>);
    r.Function("CreateAudioClipAsync", &LuaFunctionOf<&AudioFactory::CreateAudioClipAsync>);
    r.Function("ReleaseAudio", &LuaFunctionOf<&AudioFactory::ReleaseAudio>);
    r.Function("ReleaseAudioByType", &LuaFunctionOf<&AudioFactory::ReleaseAudioByType>);
    r.Function("CleanAllAudio", &LuaFunctionOf<&AudioFactory::CleanAllAudio>);
    // The getter calls the helper above on each read; the null in the setter's place means no
    // assignment is bound.
    r.Var("Instance", &LuaGetter<&Instance>, nullptr);
    r.EndClass();
}
