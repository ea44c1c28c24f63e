/*
 * Runs stored work at most once, from a player loop system or an earlier Complete call, whichever
 * comes first.
 */
#include "engine/assets/AsyncOperation.h"

#include "engine/core/PlayerLoop.h"

namespace Engine {

AsyncOperation::~AsyncOperation() {
    if (systemId != 0) {
        PlayerLoop::RemoveSystem(systemId);
    }
}

void AsyncOperation::Schedule(std::function<void()> work) {
    pending = std::move(work);
    // Weak, so the loop does not keep the operation alive: dropping its last owner cancels the
    // work.
    std::weak_ptr<AsyncOperation> self = weak_from_this();
    systemId = PlayerLoop::AddSystem(PlayerLoop::Phase::Input, [self] {
        if (auto op = self.lock()) {
            op->Complete();
        }
    });
}

void AsyncOperation::Complete() {
    if (done) {
        return;
    }
    // Set before the work runs, so a nested Complete call returns at once.
    done = true;
    if (systemId != 0) {
        PlayerLoop::RemoveSystem(systemId);
        systemId = 0;
    }
    if (auto work = std::move(pending)) {
        work();
    }
}

} // namespace Engine
