/*
 * Subscribes a callback to the engine log for the life of the object and queues each message under
 * a mutex, until Take() hands the queue over.
 */
#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

// Records what reaches the engine log.
class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };

    LogCapture() {
        id = Engine::Log::Subscribe(
            [this](std::string_view message, std::string_view, Engine::LogType type) {
                std::lock_guard lock(mutex);
                entries.push_back({type, std::string(message)});
            },
            true);
    }
    ~LogCapture() { Engine::Log::Unsubscribe(id); }

    std::vector<Entry> Take() {
        std::lock_guard lock(mutex);
        // The queue is left empty, so a second call returns just what was logged since the first.
        return std::exchange(entries, {});
    }

private:
    int id;
    std::mutex mutex;
    std::vector<Entry> entries;
};
