#pragma once

namespace Engine {

// The thread that runs the player loop. Main-thread-only work (log handlers, frame callbacks) checks it.
class MainThread {
public:
    // The calling thread becomes the main thread.
    static void Bind();
    // False on every thread until Bind is called.
    static bool IsCurrent();
};

} // namespace Engine
