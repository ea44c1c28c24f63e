/*
 * Registers the loader mode enum for Lua, taking each number from the C++ enumerator so the two
 * sides cannot drift apart.
 */
#include "foundation/loaders/Quern_LoaderModeWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderMode.h"

void Quern_LoaderModeWrap::Register(Engine::LuaRegistrar& r) {
    using Quern::LoaderMode;
    r.BeginEnum<LoaderMode>("LoaderMode");
    r.EnumValue("Async", static_cast<int>(LoaderMode::Async));
    r.EnumValue("Sync", static_cast<int>(LoaderMode::Sync));
    r.EndEnum();
}
