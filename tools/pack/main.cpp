/*
 * Command line front end of the packer. It takes the source and output paths first, then reads
 * flags into the version fields and pack options, registers the component fields and runs the
 * packer once. Errors and warnings go to standard error, the closing summary to standard output.
 * The exit code is 2 for a command line that cannot be used, 1 for a failed run and 0 for success.
 */
#include "bindings/ProjectSettings.h"
#include "engine/platform/CommandLine.h"
#include "foundation/patch/ContentSignature.h"
#include "tools/pack/Packer.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: saltmarch-pack SRC OUT [--platform desktop|android] [--revision N] [--download URL]\n"
    "                      [--min-engine-revision N] [--sp-mark TEXT] [--head-mark TEXT]\n"
    "                      [--strip-debug-info] [--allow-unknown-components] [--publisher-key PEM]\n";

// Sets `value` when `text` is a whole number.
bool ParseInt(std::string_view text, int& value) {
    const std::optional<int> n = Engine::CommandLine::Int(text);
    // On text that is not a number the old value stays, and the caller learns of it only from the
    // result.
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
    Tools::Packer::Options options;
    while (!line.AtEnd()) {
        const std::string_view flag = line.Next();
        // The two switches that take no value are handled before the value is fetched; otherwise
        // they would swallow the argument that follows them.
        if (flag == "--strip-debug-info") {
            options.stripDebugInfo = true;
            continue;
        }
        if (flag == "--allow-unknown-components") {
            options.allowUnknownComponents = true;
            continue;
        }
        // From here on a flag must have a value, so one at the very end of the line leads to the
        // usage text.
        const std::optional<std::string_view> given = line.Value();
        if (!given) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string_view value = *given;
        bool ok = true;
        if (flag == "--platform") {
            ok = value == "desktop" || value == "android";
            // Any word but "android" selects desktop here, which does no harm because ok is
            // already false for an unknown word and ends the program below.
            platform =
                value == "android" ? Tools::Packer::Platform::Android : Tools::Packer::Platform::Desktop;
        } else if (flag == "--revision") {
            ok = ParseInt(value, version.rvn);
            // One flag sets both revisions: "--revision 7" leaves rvn and luaRvn at 7.
            version.luaRvn = version.rvn;
        } else if (flag == "--min-engine-revision") {
            ok = ParseInt(value, version.minEngineRvn);
            // The engine revision likewise follows the minimum, so the two are equal in a package
            // made here.
            version.engineRvn = version.minEngineRvn;
        } else if (flag == "--download") {
            version.download = value;
        } else if (flag == "--sp-mark") {
            version.spMark = value;
        } else if (flag == "--head-mark") {
            version.headMark = value;
        } else if (flag == "--publisher-key") {
            try {
                version.publisherKey = Quern::ContentSignature::PublicKeyHex(value);
            } catch (const std::exception& e) {
                // The exception's own message is printed instead of the usage text, since the flag
                // was right and only its value could not be used.
                std::cerr << "saltmarch-pack: " << e.what() << "\n";
                return 2;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << kUsage;
            return 2;
        }
    }
    // Templates are checked against the component types and fields the client registers.
    ProjectSettings::RegisterComponentFields();
    // Copied before version is moved into the packer, because the summary at the end still prints
    // it.
    const int revision = version.rvn;
    Tools::Packer packer(source, output, platform, std::move(version), options);
    try {
        packer.Run();
    } catch (const std::exception& e) {
        std::cerr << "saltmarch-pack: " << e.what() << "\n";
        return 1;
    }
    // Reached only after a successful run; when Run throws, the warnings gathered so far are not
    // printed.
    for (const std::string& warning : packer.Warnings()) {
        std::cerr << "saltmarch-pack: warning: " << warning << "\n";
    }
    const Tools::Packer::Summary& done = packer.Result();
    std::cout << "saltmarch-pack: " << done.scripts << " scripts, " << done.assets << " assets in "
              << done.bundles << " bundles, " << done.files << " loose files into " << output << " ("
              << (platform == Tools::Packer::Platform::Android ? "android" : "desktop") << ", revision "
              << revision << (options.stripDebugInfo ? ", no line information" : "") << ")\n";
    return 0;
}
