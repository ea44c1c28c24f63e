/*
 * Stores the id of the thread that last called Bind, atomically, so any thread can compare itself.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <thread>

namespace Engine {

namespace {
std::atomic<std::thread::id> boundThread{};
} // namespace

void MainThread::Bind() {
    boundThread.store(std::this_thread::get_id());
}

bool MainThread::IsCurrent() {
    return boundThread.load() == std::this_thread::get_id();
}

} // namespace Engine
