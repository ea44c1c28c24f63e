/*
 * Relays engine log messages to registered handlers, writes leveled messages to the engine log,
 * and sends redacted text to the console or a dated file. Adding or removing a handler, or calling
 * SetIsLogFile, first makes sure of the one engine subscription, whose messages arrive in
 * OnLogCallback. The handlers sit in a shared vector that is replaced under callbacksMutex and not
 * edited in place, so a relay can walk its own snapshot without the lock.
 */
#include "foundation/log/Log.h"

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/LogRedactor.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/TextFormat.h"
#include "engine/platform/Application.h"

#include <cstdio>
#include <execinfo.h>
#include <filesystem>
#include <iostream>

namespace Quern {

namespace {

LogLevel LevelOf(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Error:
        return LogLevel::Error;
    case Engine::LogType::Warning:
        return LogLevel::Warning;
    default:
        return LogLevel::Info;
    }
}

} // namespace

std::string Log::Fill(std::string_view msg, Args args) {
    // Without arguments the text is taken literally, so a "{0}" in it stays as it is.
    if (args.size() == 0) {
        return std::string(msg);
    }
    return Engine::TextFormat::Format(msg, std::span<const Engine::FormatArg>(args.begin(), args.size()));
}

void Log::EnsureEngineSubscription() {
    // Later calls stop here until ResetForTests clears the flag.
    if (hasRegisterLogCallback) {
        return;
    }
    engineSubscription =
        Engine::Log::Subscribe([](std::string_view message, std::string_view stack,
                                  Engine::LogType type) { OnLogCallback(message, stack, LevelOf(type)); },
                               true);
    hasRegisterLogCallback = true;
}

int Log::AddLogCallback(LogCallback callback) {
    EnsureEngineSubscription();
    std::lock_guard lock(callbacksMutex);
    // Works on a copy, because another thread may be walking the published vector.
    auto next = callbacks ? std::make_shared<std::vector<std::pair<int, LogCallback>>>(*callbacks)
                          : std::make_shared<std::vector<std::pair<int, LogCallback>>>();
    next->emplace_back(nextCallbackId, std::move(callback));
    callbacks = std::move(next);
    // Ids start at 1, which leaves 0 free to mean "no handler" in logFileHandler.
    return nextCallbackId++;
}

void Log::RemoveLogCallback(int id) {
    EnsureEngineSubscription();
    std::lock_guard lock(callbacksMutex);
    if (!callbacks) {
        return;
    }
    auto next = std::make_shared<std::vector<std::pair<int, LogCallback>>>(*callbacks);
    // An unknown id erases nothing and an equal copy is published.
    std::erase_if(*next, [id](const auto& p) { return p.first == id; });
    callbacks = std::move(next);
}

void Log::OnLogCallback(std::string_view condition, std::string_view stackTrace, LogLevel type) {
    std::shared_ptr<const std::vector<std::pair<int, LogCallback>>> current;
    {
        std::lock_guard lock(callbacksMutex);
        // Only the pointer is copied under the lock. Handlers run after its release, so they may
        // add or remove handlers without a deadlock; such a change shows from the next message on,
        // and a removed handler can still be called from an older snapshot.
        current = callbacks;
    }
    if (!current) {
        return;
    }
    for (const auto& [id, cb] : *current) {
        cb(condition, stackTrace, type);
    }
}

void Log::SetIsLogFile(bool value) {
    EnsureEngineSubscription();
    isLogFile = value;
    // The stored id makes repeated calls harmless: a second true adds no second handler, a second
    // false removes nothing.
    if (value && logFileHandler == 0) {
        // The file handler itself writes nothing.
        logFileHandler = AddLogCallback([](std::string_view, std::string_view, LogLevel) {});
    } else if (!value && logFileHandler != 0) {
        RemoveLogCallback(logFileHandler);
        logFileHandler = 0;
    }
}

void Log::DoLog(std::string_view szMsg, Args args, LogLevel emLevel) {
    // With Level at Info (3), Trace (1) and Debug (2) end here, before any text is built.
    if (emLevel < Level) {
        return;
    }
    std::string text(1, '[');
    text.append(Engine::LocalTime::Now().TimeOfDay(4)).append("]").append(Fill(szMsg, args)).append("\n\n");
    switch (emLevel) {
    case LogLevel::Error:
        Engine::Log::Write(Engine::LogType::Error, text);
        break;
    case LogLevel::Warning:
    // Trace is written as a warning, while Debug and Info fall to the plain log type.
    case LogLevel::Trace:
        Engine::Log::Write(Engine::LogType::Warning, text);
        break;
    default:
        Engine::Log::Write(Engine::LogType::Log, text);
        break;
    }
}

// Stack 0, or a negative value, means the direct caller. The index is clamped to the captured
// frames: with 5 of them, stack 2 reads index 3 and stack 9 reads index 4. The line number stays
// 0.
Log::StackFrame Log::GetTopStack(int stack) {
    void* frames[64];
    int count = backtrace(frames, 64);
    StackFrame frame;
    if (count <= 0) {
        return frame;
    }
    // Frame 0 is this function.
    int index = std::min(std::max(stack, 0) + 1, count - 1);
    if (char** symbols = backtrace_symbols(frames + index, 1)) {
        std::string text = symbols[0];
        // The array and its strings are one allocation, so this single free follows the copy of
        // the text.
        std::free(symbols);
        // "app(run+0x1a)" splits into file "app" and method "run"; text without a parenthesis
        // becomes the file alone.
        auto open = text.find('(');
        frame.file = open == std::string::npos ? text : text.substr(0, open);
        frame.method =
            open == std::string::npos ? "" : text.substr(open + 1, text.find_first_of("+)", open) - open - 1);
    }
    return frame;
}

void Log::LogErrorWithStack(std::string_view rawErr, int stack) {
    // One more than asked for, to step over this function's own frame.
    StackFrame frame = GetTopStack(stack + 1);
    const std::string err = Engine::LogRedactor::Redact(rawErr);
    std::cout << "[ERROR]" << err << "\n\n"
              << std::filesystem::path(frame.file).filename().string() << ":" << frame.line << "\t"
              << frame.method << std::flush;
    if (LogErrorEvent.HasHandlers()) {
        LogErrorEvent.Invoke(err);
    }
}

void Log::LogConsole_MultiThread(std::string_view log, Args args) {
    if (IsEngineEditor) {
        return;
    }
    std::string line = Engine::LogRedactor::Redact(Fill(log, args)) + "\n";
    // Writing the line in one call keeps lines from several threads from mixing.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void Log::Assert(bool result) {
    if (!result) {
        throw AssertException("Assert");
    }
}

std::string Log::GetLogPath() {
    Engine::LocalTime now = Engine::LocalTime::Now();
    std::string folder = IsEngineEditor ? "logs/" : Engine::Application::PersistentDataPath() + "/logs/";
    // Month and day are not padded, so month 3 and day 5 end the name in "_3_5.log". The name
    // follows the current day, so a run past midnight moves on to another file.
    return folder + "game_" + std::to_string(now.year) + "_" + std::to_string(now.month) + "_" +
           std::to_string(now.day) + ".log";
}

bool Log::HasLogFile() {
    return std::filesystem::exists(GetLogPath());
}

void Log::LogToFile(std::string_view szMsg, bool append) {
    std::filesystem::path path = GetLogPath();
    std::filesystem::create_directories(path.parent_path());
    // The x in the mode refuses an existing file, while append mode creates an absent one.
    std::FILE* f = std::fopen(path.c_str(), append ? "ab" : "wbx");
    if (f == nullptr) {
        throw std::runtime_error(append ? "Could not open the log file '" + path.string() + "'."
                                        : "The file '" + path.string() + "' already exists.");
    }
    const std::string masked = Engine::LogRedactor::Redact(szMsg);
    std::fwrite(masked.data(), 1, masked.size(), f);
    std::fflush(f);
    std::fclose(f);
}

void Log::ResetForTests() {
    {
        std::lock_guard lock(callbacksMutex);
        callbacks.reset();
    }
    if (hasRegisterLogCallback) {
        Engine::Log::Unsubscribe(engineSubscription);
    }
    // nextCallbackId keeps counting, so an id from before the reset cannot match a later handler.
    hasRegisterLogCallback = false;
    isLogFile = false;
    logFileHandler = 0;
    Level = LogLevel::Info;
    LogErrorEvent.Clear();
}

} // namespace Quern

namespace {

// Exists for its initializer, which registers the reset at program start.
const bool resetRegistered = Engine::ResetRegistry::Add("Quern::Log", [] { Quern::Log::ResetForTests(); });

} // namespace
