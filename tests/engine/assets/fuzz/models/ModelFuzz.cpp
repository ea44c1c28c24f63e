// Fuzz target for packed models: the engine's reading and the assets it builds. Bad input must give an
// error, never a crash.
#include "engine/assets/Asset.h"
#include "engine/assets/JsonNesting.h"
#include "engine/assets/ModelAssets.h"
#include "engine/assets/ModelFile.h"
#include "engine/assets/Template.h"
#include "support/FuzzReplayMain.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        const Engine::ModelFile model =
            Engine::ModelFile::Parse(Engine::JsonNesting::Parse({reinterpret_cast<const char*>(data), size}));
        std::vector<std::shared_ptr<Engine::Asset>> subAssets;
        Engine::ModelAssets::Build(model, subAssets);
    } catch (const std::exception&) {
    }
    return 0;
}
