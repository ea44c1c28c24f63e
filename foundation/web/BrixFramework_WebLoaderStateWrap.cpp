/*
 * Registers the loader states for Lua scripts with literal numbers, so a change to the C++ enum
 * must be repeated here.
 */
#include "foundation/web/BrixFramework_WebLoaderStateWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "foundation/web/WebLoaderState.h"

void BrixFramework_WebLoaderStateWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginEnum<BrixFramework::WebLoaderState>("WebLoaderState");
    r.EnumValue("IDLE", 0);
    r.EnumValue("REQUIREURL", 1);
    r.EnumValue("LOADTEXTURE", 2);
    r.EnumValue("LOADEND", 3);
    r.EnumValue("ERROR", 4);
    r.EndEnum();
}
