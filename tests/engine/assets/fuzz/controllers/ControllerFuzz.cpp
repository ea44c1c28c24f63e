// Fuzz target for packed animator controllers and override controllers. Bad input must give an error,
// never a crash.
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/JsonNesting.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        const nlohmann::json json = Engine::JsonNesting::Parse({reinterpret_cast<const char*>(data), size});
        try {
            Engine::AnimatorController::FromJson(json);
        } catch (const std::exception&) {
        }
        Engine::AnimatorOverrideController::FromJson(json);
    } catch (const std::exception&) {
    }
    return 0;
}
