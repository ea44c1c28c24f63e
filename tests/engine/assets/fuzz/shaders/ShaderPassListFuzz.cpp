// Fuzz target for the pass declarations of shader assets: the input is a shader asset's text. Bad input must
// give an error, never a crash.
#include "engine/assets/ShaderPassList.h"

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

#ifdef SHADER_PASSES_FUZZ_REPLAY
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %d inputs\n", argc - 1);
    return 0;
}
#endif
