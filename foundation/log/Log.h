#pragma once

#include "engine/core/Event.h"
#include "engine/core/FormatArg.h"
#include "foundation/log/LogLevel.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {

// Raised by the framework's assertions.
class AssertException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The framework's leveled log, its relay of engine log messages and its dated log file.
class Log {
public:
    using LogCallback =
        std::function<void(std::string_view condition, std::string_view stackTrace, LogLevel type)>;
    using Args = std::initializer_list<Engine::FormatArg>;

    struct StackFrame {
        std::string file;
        int line = 0;
        std::string method;
    };

    // Lowest level that DoLog passes on.
    static inline LogLevel Level = LogLevel::Info;
    static inline bool IsEngineEditor = false;
    static inline Engine::Event<std::string_view> LogErrorEvent;

    // Relay handlers; the id removes the handler again.
    static int AddLogCallback(LogCallback callback);
    static void RemoveLogCallback(int id);
    // Runs every relay handler; safe from any thread.
    static void OnLogCallback(std::string_view condition, std::string_view stackTrace, LogLevel type);
    static bool HasRegisterLogCallback() { return hasRegisterLogCallback; }
    static bool IsLogFile() { return isLogFile; }
    static void SetIsLogFile(bool value);

    static void DoLog(std::string_view szMsg, Args args, LogLevel emLevel);
    static void LogErrorWithStack(std::string_view err, int stack = 0);
    // Best effort: frame `stack` of the current call stack, or the outermost one.
    static StackFrame GetTopStack(int stack);
    static void LogConsole_MultiThread(std::string_view log, Args args = {});
    static bool Check(const void* obj, std::string_view /*formatStr*/ = {}, Args /*args*/ = {}) {
        return obj != nullptr;
    }
    static void Assert(bool result);
    static void Assert(int result) { Assert(result != 0); }
    static void Assert(long long result) { Assert(result != 0); }
    static void Assert(const void* obj) { Assert(obj != nullptr); }

    static std::string GetLogPath();
    static bool HasLogFile();
    // Appends, or creates a new file and fails when it already exists.
    static void LogToFile(std::string_view szMsg, bool append);

    // Operations kept for callers; they produce no output.
    static void Trace(std::string_view, Args = {}) {}
    static void Debug(std::string_view, Args = {}) {}
    static void Info(std::string_view, Args = {}) {}
    static void Error(std::string_view, Args = {}) {}
    static void LogError(std::string_view, Args = {}) {}
    static void Warning(std::string_view, Args = {}) {}
    static void LogWarning(std::string_view, Args = {}) {}
    static void Logs(std::string_view) {}
    static void LogException(const std::exception&) {}
    static void LogToFile(std::string_view) {}

    static void ResetForTests();

private:
    static void EnsureEngineSubscription();
    static std::string Fill(std::string_view msg, Args args);

    static inline bool hasRegisterLogCallback = false;
    static inline bool isLogFile = false;
    static inline int engineSubscription = 0;
    static inline int logFileHandler = 0;
    static inline int nextCallbackId = 1;
    static inline std::mutex callbacksMutex;
    static inline std::shared_ptr<const std::vector<std::pair<int, LogCallback>>> callbacks;
};

} // namespace Quern
