#include "engine/render/lua/Engine_ScreenWrap.h"

#include "engine/render/Screen.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_ScreenWrap::Register(LuaRegistrar& r) {
    r.BeginStaticLib("Screen");
    r.Function("SetResolution", &LuaOverloads<static_cast<void (*)(int, int)>(&Screen::SetResolution),
                                              static_cast<void (*)(int, int, bool)>(&Screen::SetResolution)>);
    r.Var("width", &LuaGetter<&Screen::Width>, nullptr);
    r.Var("height", &LuaGetter<&Screen::Height>, nullptr);
    r.Var("dpi", &LuaGetter<&Screen::Dpi>, nullptr);
    r.Var("fullScreen", &LuaGetter<&Screen::fullScreen>, &LuaSetter<&Screen::fullScreen>);
    r.Var("orientation", &LuaGetter<&Screen::orientation>, &LuaSetter<&Screen::orientation>);
    r.Var("sleepTimeout", &LuaGetter<&Screen::sleepTimeout>, &LuaSetter<&Screen::sleepTimeout>);
    r.EndStaticLib();
}

} // namespace Engine
