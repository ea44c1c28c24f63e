// Fuzz target for the pass declarations of shader assets: the input is a shader asset's text. Bad input must
// give an error, never a crash.
#include "engine/assets/ShaderPassList.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const nlohmann::json shader = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!shader.is_object()) {
        return 0;
    }
    try {
        Engine::ShaderPassList::Read(shader.value("passes", nlohmann::json()));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
