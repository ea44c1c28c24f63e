// Fuzz target for the packer's glTF import (binary when the input starts with "glTF"), then the engine's
// reading of what it packed. Bad input must give an error, never a crash.
#include "engine/assets/Asset.h"
#include "engine/assets/ModelAssets.h"
#include "engine/assets/Template.h"
#include "support/FuzzReplayMain.h"
#include "tools/pack/GltfImporter.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    try {
        // External buffers are looked for in a folder that does not exist.
        const Engine::ModelFile model = Tools::GltfImporter::Import(
            std::span(data, size), binary, "no-such-folder", "Fuzz", "models/Fuzz.glb");
        std::vector<std::shared_ptr<Engine::Asset>> subAssets;
        Engine::ModelAssets::Build(Engine::ModelFile::Parse(model.ToJson()), subAssets);
    } catch (const std::exception&) {
    }
    return 0;
}
