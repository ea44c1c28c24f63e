#pragma once

#include "engine/core/LogType.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>

namespace Engine {

// The engine log. Messages go to subscribers only; nothing is printed unless a subscriber prints it. Every
// message and stack trace is masked (LogRedactor) and cut to kMaxMessageBytes, with a marker saying how much
// was left out, before any subscriber receives it.
//
// Any-thread handlers run synchronously on the thread that writes. Main-thread handlers run synchronously
// for messages written on the main thread; messages from other threads wait in a queue until the player
// loop calls DispatchQueued on the main thread, and arrive there in the order they were written.
//
// Handlers may log, subscribe and unsubscribe (themselves included). A message written from inside a
// handler is delivered too, but one written from inside that delivery is dropped, so a handler that
// always logs cannot recurse without end.
class Log {
public:
    using Handler = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;
    static constexpr std::size_t kMaxMessageBytes = 16 * 1024;

    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }
    // A warning written only the first time `key` (the path or name it is about) is given.
    static void WarningOnce(std::string_view key, std::string_view message);

    // Returns an id for Unsubscribe. Once Unsubscribe returns, the handler starts no new delivery.
    static int Subscribe(Handler handler, bool anyThread);
    static void Unsubscribe(int id);

    // Delivers the queued messages to the main-thread handlers; does nothing off the main thread.
    static void DispatchQueued();

    static void ResetForTests();
};

} // namespace Engine
