/*
 * Filters log calls by level and hands those that pass to the engine log, and forwards console,
 * break and line-drawing requests to DebugDraw. The joining and formatting paths ask Passes before
 * they build any text, then go through Emit, which asks again and writes with the matching engine
 * log type. The threshold is LuaEngine::GameConst::CurLogLevel, read anew on each call, so a
 * change takes effect at the next message.
 */
#include "foundation/log/Debug.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "foundation/settings/GameConst.h"

namespace {

Engine::LogType KindOf(int level) {
    switch (level) {
    case 1:
        return Engine::LogType::Warning;
    case 2:
        return Engine::LogType::Error;
    default:
        return Engine::LogType::Log;
    }
}

} // namespace

bool Debug::Passes(Level level) {
    // A threshold of 1 drops Log (0) and lets Warning (1) and Error (2) through.
    return LuaEngine::GameConst::CurLogLevel <= static_cast<int>(level);
}

void Debug::Emit(Level level, std::string_view text) {
    if (Passes(level)) {
        Engine::Log::Write(KindOf(static_cast<int>(level)), text);
    }
}

// Tests the level before joining, so a filtered message costs no ToString calls.
void Debug::LogJoined(Level level, std::initializer_list<Engine::FormatArg> args) {
    if (!Passes(level)) {
        return;
    }
    std::string text;
    for (const auto& a : args) {
        text += a.ToString();
    }
    Emit(level, text);
}

void Debug::LogFilled(Level level, std::string_view format, std::initializer_list<Engine::FormatArg> args) {
    if (Passes(level)) {
        Emit(level, Engine::TextFormat::Format(
                        format, std::span<const Engine::FormatArg>(args.begin(), args.size())));
    }
}

void Debug::Log(std::string_view message) {
    // Emit would drop the message anyway; testing first spares the clock read and the formatting.
    if (Passes(Level::Log)) {
        Emit(Level::Log, Engine::TextFormat::Format("{0}-{1} {2}", Engine::LocalTime::Now().TimeOfDay(3),
                                                    Engine::Time::FrameCount(), message));
    }
}

void Debug::LogInfo(std::string_view message, const Engine::Object*) {
    Emit(Level::Log, message);
}

void Debug::LogWarning(std::string_view message, const Engine::Object*) {
    Emit(Level::Warning, message);
}

void Debug::LogError(std::string_view message, const Engine::Object*) {
    Emit(Level::Error, message);
}

void Debug::LogException(const std::exception& exception, const Engine::Object*) {
    // Exceptions go around Emit, so the level has to be tested here.
    if (Passes(Level::Error)) {
        Engine::Log::Exception(exception);
    }
}

bool Debug::isDebugBuild() {
    return Engine::Application::IsDevelopmentBuild();
}

bool Debug::developerConsoleVisible() {
    return Engine::DebugDraw::ConsoleVisible();
}

void Debug::setDeveloperConsoleVisible(bool visible) {
    Engine::DebugDraw::SetConsoleVisible(visible);
}

void Debug::Break() {
    Engine::DebugDraw::Break();
}

void Debug::DebugBreak() {
    Engine::DebugDraw::Break();
}

void Debug::ClearDeveloperConsole() {
    Engine::DebugDraw::ClearConsole();
}

void Debug::DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color color, float duration,
                     bool depthTest) {
    Engine::DebugDraw::AddLine(start, end, color, duration, depthTest);
}

// `dir` is an offset with its length, not an end point: start (1,0,0) and dir (0,2,0) draw to
// (1,2,0).
void Debug::DrawRay(Engine::Vector3 start, Engine::Vector3 dir, Engine::Color color, float duration,
                    bool depthTest) {
    Engine::DebugDraw::AddLine(start, start + dir, color, duration, depthTest);
}
