#pragma once

#include <functional>
#include <memory>

namespace Engine {

// Work that completes in a later frame: it runs at the start of the next frame, or at once when someone
// needs its result now (Complete).
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation();

    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : 0.0f; }
    // Runs the work now when it has not run yet.
    void Complete();

protected:
    // Queues the work for the next frame.
    void Schedule(std::function<void()> work);

private:
    std::function<void()> pending;
    int systemId = 0;
    bool done = false;
};

} // namespace Engine
