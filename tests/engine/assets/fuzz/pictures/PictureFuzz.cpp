// Fuzz target for picture decoding (PNG through the row reader, other formats through stb). Bad input must
// be refused, never crash or read outside the bytes.
#include "engine/assets/Texture2D.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Engine::Texture2D texture(1, 1);
    // A small pixel limit keeps each run fast; the limit is checked from the header before decoding.
    texture.LoadImage(std::span<const std::uint8_t>(data, size), 256 * 256);
    return 0;
}
