// Fuzz target for replay files: bad text must give an error, never a crash, and every event read back
// from its own line must be the same event.
#include "engine/input/InputReplay.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using Engine::InputReplay;
    const auto replay = InputReplay::Parse({reinterpret_cast<const char*>(data), size});
    if (!replay) {
        return 0;
    }
    for (const auto& event : replay->Events()) {
        const std::string line = InputReplay::Format(event);
        const auto again = InputReplay::Parse(line);
        if (!again || again->Events().size() != 1 || InputReplay::Format(again->Events()[0]) != line) {
            std::abort();
        }
    }
    return 0;
}
