// Fuzz target for bundle opening and the bundle index-file parsers: the first byte picks the reader, the
// rest is its input. Bad input must give an error, never a crash.
#include "engine/assets/AssetBundle.h"
#include "foundation/loaders/BundleIndexFiles.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        if (Engine::AssetBundle* bundle = Engine::AssetBundle::LoadFromMemory({data + 1, data + size})) {
            bundle->LoadAllAssets();
            bundle->GetAllScenePaths();
            bundle->Unload(true);
        }
        break;
    case 1:
        Quern::BundleIndexFiles::ParsePackInfo(text);
        break;
    case 2:
        Quern::BundleIndexFiles::ParseCurFiles(text);
        break;
    case 3:
        Quern::BundleIndexFiles::ParseSceneFiles(text, "\n", ".scene");
        break;
    }
    return 0;
}

#ifdef SALTMARCH_FUZZ_REPLAY
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A bundle file given as such is opened whole.
        if (std::string_view(argv[i]).ends_with(".q")) {
            bytes.insert(bytes.begin(), 0);
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("replayed %d inputs\n", argc - 1);
    return 0;
}
#endif
