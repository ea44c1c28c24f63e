/*
 * Hands out wait objects to routines: two fixed ones, and one per distinct duration kept in a map
 * that grows until it is cleared. The registered reset turns sharing back on and empties that map.
 */
#include "foundation/Yielders.h"

#include "engine/core/ResetRegistry.h"

namespace BrixUtils {

std::shared_ptr<const Engine::EndOfFrame> Yielders::EndOfFrame() {
    ++_internalCounter;
    return Enabled ? _endOfFrame : std::make_shared<const Engine::EndOfFrame>();
}

std::shared_ptr<const Engine::WaitForFixedUpdate> Yielders::FixedStep() {
    ++_internalCounter;
    return Enabled ? _fixedStep : std::make_shared<const Engine::WaitForFixedUpdate>();
}

std::shared_ptr<const Engine::WaitForSeconds> Yielders::GetWaitForSeconds(float seconds) {
    ++_internalCounter;
    if (!Enabled) {
        return std::make_shared<const Engine::WaitForSeconds>(Engine::WaitForSeconds{seconds});
    }
    // operator[] inserts a null pointer for a new duration, which is filled just below. Durations
    // match by exact float value.
    auto& slot = _waitForSecondsYielders[seconds];
    if (!slot) {
        slot = std::make_shared<const Engine::WaitForSeconds>(Engine::WaitForSeconds{seconds});
    }
    return slot;
}

} // namespace BrixUtils

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("BrixUtils::Yielders", [] {
    BrixUtils::Yielders::Enabled = true;
    BrixUtils::Yielders::ClearWaitForSeconds();
});

} // namespace
