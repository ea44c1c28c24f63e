#pragma once

#include "engine/core/Routine.h"

#include <map>
#include <memory>

namespace BrixUtils {

// Wait objects shared between frame-stepped routines: `co_await *Yielders::GetWaitForSeconds(0.5f);`.
// Main thread only. With `Enabled` false every request makes a new object.
class Yielders {
public:
    static inline bool Enabled = true;

    static std::shared_ptr<const Engine::EndOfFrame> EndOfFrame();
    static std::shared_ptr<const Engine::WaitForFixedUpdate> FixedStep();
    static std::shared_ptr<const Engine::WaitForSeconds> GetWaitForSeconds(float seconds);
    static void ClearWaitForSeconds() { _waitForSecondsYielders.clear(); }
    // Requests made so far.
    static int InternalCounter() { return _internalCounter; }

private:
    static inline int _internalCounter = 0;
    static inline const std::shared_ptr<const Engine::EndOfFrame> _endOfFrame =
        std::make_shared<const Engine::EndOfFrame>();
    static inline const std::shared_ptr<const Engine::WaitForFixedUpdate> _fixedStep =
        std::make_shared<const Engine::WaitForFixedUpdate>();
    static inline std::map<float, std::shared_ptr<const Engine::WaitForSeconds>> _waitForSecondsYielders;
};

} // namespace BrixUtils
