#include "tools/pack/Packer.h"

#include <charconv>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: saltmarch-pack SRC OUT [--platform desktop|android] [--revision N] [--download URL]\n"
    "                      [--min-engine-revision N] [--sp-mark TEXT] [--head-mark TEXT]\n";

bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::cerr << kUsage;
        return 2;
    }
    Tools::Packer::Platform platform = Tools::Packer::Platform::Desktop;
    Tools::VersionFile version;
    for (int i = 3; i < argc; i += 2) {
        const std::string_view flag = argv[i];
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (flag == "--platform") {
            ok = value == "desktop" || value == "android";
            platform =
                value == "android" ? Tools::Packer::Platform::Android : Tools::Packer::Platform::Desktop;
        } else if (flag == "--revision") {
            ok = ParseInt(value, version.rvn);
            version.luaRvn = version.rvn;
        } else if (flag == "--min-engine-revision") {
            ok = ParseInt(value, version.minEngineRvn);
            version.engineRvn = version.minEngineRvn;
        } else if (flag == "--download") {
            version.download = value;
        } else if (flag == "--sp-mark") {
            version.spMark = value;
        } else if (flag == "--head-mark") {
            version.headMark = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << kUsage;
            return 2;
        }
    }
    try {
        Tools::Packer(argv[1], argv[2], platform, std::move(version)).Run();
    } catch (const std::exception& e) {
        std::cerr << "saltmarch-pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
