#include "engine/platform/CommandLine.h"
#include "tools/pack/Packer.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: saltmarch-pack SRC OUT [--platform desktop|android] [--revision N] [--download URL]\n"
    "                      [--min-engine-revision N] [--sp-mark TEXT] [--head-mark TEXT]\n";

// Sets `value` when `text` is a whole number.
bool ParseInt(std::string_view text, int& value) {
    const std::optional<int> n = Engine::CommandLine::Int(text);
    value = n.value_or(value);
    return n.has_value();
}

} // namespace

int main(int argc, char** argv) {
    Engine::CommandLine line(argc, argv);
    if (line.Remaining() < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view source = line.Next();
    const std::string_view output = line.Next();
    Tools::Packer::Platform platform = Tools::Packer::Platform::Desktop;
    Quern::VersionFile version;
    while (!line.AtEnd()) {
        const std::string_view flag = line.Next();
        const std::optional<std::string_view> given = line.Value();
        if (!given) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string_view value = *given;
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
        Tools::Packer(source, output, platform, std::move(version)).Run();
    } catch (const std::exception& e) {
        std::cerr << "saltmarch-pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
