/*
 * Turns variadic log calls into lists of FormatArg and passes them to two shared helpers,
 * LogJoined for plain joining and LogFilled for format strings. The templates only wrap arguments
 * and pick a level; filtering and text building happen in the helpers. Single-message calls skip
 * the lists, and the context pointers are accepted but not used.
 */
#pragma once

#include "engine/core/FormatArg.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

#include <exception>
#include <span>
#include <string>
#include <string_view>

namespace Engine {
// A declaration is enough here, as only pointers are passed. A caller that passes a pointer to a
// derived type needs the full definition for the conversion.
class Object;
}

// The system's log entry: passes messages to the engine log up to LuaEngine::GameConst::CurLogLevel.
// `context` names the scene object a message is about; the headless log keeps no link to it.
class Debug {
public:
    // The first three equal the values of Level, so they can serve as thresholds in CurLogLevel.
    // LOG_LEVEL_RELEASE lies above each Level value, so as a threshold it lets no message through.
    static constexpr int LOG_LEVEL_LOG = 0;
    static constexpr int LOG_LEVEL_WARNING = 1;
    static constexpr int LOG_LEVEL_ERROR = 2;
    static constexpr int LOG_LEVEL_RELEASE = 3;

    // "HH:mm:ss.fff-{frame} {message}".
    static void Log(std::string_view message);
    // The texts of all arguments joined without separator.
    template <class... A>
    requires(sizeof...(A) >= 2) static void Log(const A&... args) {
        // At least two arguments are required, so a lone string picks the overload with the time
        // and frame prefix; Log("a", "b") gives "ab" without one. The list lives only until this
        // call ends, so the helper must not keep it.
        LogJoined(Level::Log, {Engine::FormatArg(args)...});
    }
    static void LogInfo(std::string_view message, const Engine::Object* context = nullptr);
    // Also takes a single argument, which is then written without the prefix that Log adds.
    template <class... A> static void LogInfoCat(const A&... args) {
        LogJoined(Level::Log, {Engine::FormatArg(args)...});
    }
    template <class... A> static void LogFormat(std::string_view format, const A&... args) {
        LogFilled(Level::Log, format, {Engine::FormatArg(args)...});
    }
    // Chosen when the first argument converts to an Object pointer; a string literal does not, so
    // it goes to the overload above.
    template <class... A>
    static void LogFormat(const Engine::Object* /*context*/, std::string_view format, const A&... args) {
        LogFilled(Level::Log, format, {Engine::FormatArg(args)...});
    }

    static void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
    template <class... A> static void LogWarningCat(const A&... args) {
        LogJoined(Level::Warning, {Engine::FormatArg(args)...});
    }
    template <class... A> static void LogWarningFormat(std::string_view format, const A&... args) {
        LogFilled(Level::Warning, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogWarningFormat(const Engine::Object* /*context*/, std::string_view format,
                                 const A&... args) {
        LogFilled(Level::Warning, format, {Engine::FormatArg(args)...});
    }

    static void LogError(std::string_view message, const Engine::Object* context = nullptr);
    template <class... A> static void LogErrorCat(const A&... args) {
        LogJoined(Level::Error, {Engine::FormatArg(args)...});
    }
    template <class... A> static void LogErrorFormat(std::string_view format, const A&... args) {
        LogFilled(Level::Error, format, {Engine::FormatArg(args)...});
    }
    template <class... A>
    static void LogErrorFormat(const Engine::Object* /*context*/, std::string_view format, const A&... args) {
        LogFilled(Level::Error, format, {Engine::FormatArg(args)...});
    }

    static void LogException(const std::exception& exception, const Engine::Object* context = nullptr);

    // Assertions of this facade do nothing.
    static void Assert(bool /*condition*/) {}
    // The arguments are still evaluated at the call, so side effects in a condition do happen.
    static void Assert(bool /*condition*/, std::string_view /*message*/) {}
    template <class... A>
    static void AssertFormat(bool /*condition*/, std::string_view /*format*/, const A&...) {}

    static bool isDebugBuild();
    static bool developerConsoleVisible();
    static void setDeveloperConsoleVisible(bool visible);
    static void Break();
    // Makes the same request as Break.
    static void DebugBreak();
    static void ClearDeveloperConsole();
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end,
                         Engine::Color color = Engine::Color::White(), float duration = 0.0f,
                         bool depthTest = true);
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 dir,
                        Engine::Color color = Engine::Color::White(), float duration = 0.0f,
                        bool depthTest = true);

private:
    // Passes and KindOf use these as plain numbers, so they must stay in step with the LOG_LEVEL
    // constants and the cases of KindOf.
    enum class Level { Log = 0, Warning = 1, Error = 2 };
    static bool Passes(Level level);
    static void LogJoined(Level level, std::initializer_list<Engine::FormatArg> args);
    static void LogFilled(Level level, std::string_view format,
                          std::initializer_list<Engine::FormatArg> args);
    static void Emit(Level level, std::string_view text);
};
