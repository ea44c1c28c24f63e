/*
 * Publishes Screen to Lua as a static library. Resolutions are handed out as shared copies made by
 * the helpers here, while the remaining entries bind to Screen directly.
 */
#include "engine/render/lua/Engine_ScreenWrap.h"

#include "engine/render/Screen.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>
#include <vector>

namespace Engine {

namespace {

// Each read makes a new object, so a script that edits its fields does not change the screen;
// SetResolution is the call for that.
std::shared_ptr<Resolution> Current() {
    return std::make_shared<Resolution>(Screen::CurrentResolution());
}

// Builds the whole list anew on each read, so scripts that loop over it do better to keep the
// result.
std::vector<std::shared_ptr<Resolution>> All() {
    std::vector<std::shared_ptr<Resolution>> out;
    for (const Resolution& r : Screen::Resolutions()) {
        out.push_back(std::make_shared<Resolution>(r));
    }
    return out;
}

} // namespace

void Engine_ScreenWrap::Register(LuaRegistrar& r) {
    r.BeginStaticLib("Screen");
    // The casts pick one overload each, since the address of an overloaded function is ambiguous
    // by itself.
    r.Function("SetResolution", &LuaOverloads<static_cast<void (*)(int, int)>(&Screen::SetResolution),
                                              static_cast<void (*)(int, int, bool)>(&Screen::SetResolution)>);
    r.Var("width", &LuaGetter<&Screen::Width>, nullptr);
    r.Var("height", &LuaGetter<&Screen::Height>, nullptr);
    r.Var("dpi", &LuaGetter<&Screen::Dpi>, nullptr);
    r.Var("currentResolution", &LuaGetter<&Current>, nullptr);
    r.Var("resolutions", &LuaGetter<&All>, nullptr);
    r.Var("fullScreen", &LuaGetter<&Screen::fullScreen>, &LuaSetter<&Screen::fullScreen>);
    r.Var("orientation", &LuaGetter<&Screen::orientation>, &LuaSetter<&Screen::orientation>);
    r.Var("sleepTimeout", &LuaGetter<&Screen::sleepTimeout>, &LuaSetter<&Screen::sleepTimeout>);
    r.EndStaticLib();
}

} // namespace Engine
