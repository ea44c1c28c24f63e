// Fuzz target for the stored day/night profile and character-lighting records. Bad input must give an
// error, never a crash, and a record read back from its own stored form must store the same.
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/JsonNesting.h"
#include "support/FuzzReplayMain.h"
#include "world/SceneCharLighting.h"
#include "world/SceneDayNightProfile.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using BrixFramework::SceneCharLighting;
    using BrixFramework::SceneDayNightProfile;
    nlohmann::json json;
    try {
        json = Engine::JsonNesting::Parse({reinterpret_cast<const char*>(data), size});
    } catch (const std::exception&) {
        return 0;
    }
    const Engine::ObjectReferenceMap refs;
    try {
        const nlohmann::json stored = SceneDayNightProfile::FromJson(json, refs)->ToJson(refs);
        if (SceneDayNightProfile::FromJson(stored, refs)->ToJson(refs) != stored) {
            std::abort();
        }
    } catch (const std::exception&) {
    }
    try {
        const nlohmann::json stored = SceneCharLighting::FromJson(json).ToJson();
        if (SceneCharLighting::FromJson(stored).ToJson() != stored) {
            std::abort();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
