/*
 * Publishes the AudioType channels to Lua as an enum, taking each number from the C++ enumerator
 * so that both sides agree; Vocal, for example, is 3 in both.
 */
#include "render/audio/BrixFramework_AudioTypeWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "render/audio/AudioType.h"

void BrixFramework_AudioTypeWrap::Register(Engine::LuaRegistrar& r) {
    using BrixFramework::AudioType;
    r.BeginEnum<AudioType>("AudioType");
    r.EnumValue("Music", static_cast<int>(AudioType::Music));
    r.EnumValue("SFX", static_cast<int>(AudioType::SFX));
    r.EnumValue("UISfx", static_cast<int>(AudioType::UISfx));
    r.EnumValue("Vocal", static_cast<int>(AudioType::Vocal));
    r.EnumValue("Noise", static_cast<int>(AudioType::Noise));
    r.EndEnum();
}
