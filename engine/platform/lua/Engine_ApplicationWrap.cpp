/*
 * Exposes application facts and the quit call to Lua as the static library "Application". The
 * entries are registered between BeginStaticLib and EndStaticLib, and each variable is given an
 * Application getter and a null setter.
 */
#include "engine/platform/lua/Engine_ApplicationWrap.h"

#include "engine/platform/Application.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// Gives the call without an exit code a function of its own, because a function pointer carries no
// default argument and an overloaded name needs its signature chosen.
void Quit() {
    Application::Quit();
}
void QuitWith(int exitCode) {
    Application::Quit(exitCode);
}

} // namespace

void Engine_ApplicationWrap::Register(LuaRegistrar& r) {
    r.BeginStaticLib("Application");
    // One Lua name covers both wrappers, for Quit() and for a call such as Quit(3).
    r.Function("Quit", &LuaOverloads<&Quit, &QuitWith>);
    r.Var("dataPath", &LuaGetter<&Application::DataPath>, nullptr);
    r.Var("persistentDataPath", &LuaGetter<&Application::PersistentDataPath>, nullptr);
    r.Var("streamingAssetsPath", &LuaGetter<&Application::StreamingAssetsPath>, nullptr);
    r.Var("temporaryCachePath", &LuaGetter<&Application::TemporaryCachePath>, nullptr);
    r.Var("platformName", &LuaGetter<&Application::PlatformFolderName>, nullptr);
    r.Var("isEditor", &LuaGetter<&Application::IsEditor>, nullptr);
    r.Var("isMobilePlatform", &LuaGetter<&Application::IsMobilePlatform>, nullptr);
    r.Var("version", &LuaGetter<&Application::Version>, nullptr);
    r.Var("identifier", &LuaGetter<&Application::Identifier>, nullptr);
    r.Var("productName", &LuaGetter<&Application::ProductName>, nullptr);
    r.Var("systemLanguage", &LuaGetter<&Application::SystemLanguage>, nullptr);
    r.EndStaticLib();
}

} // namespace Engine
