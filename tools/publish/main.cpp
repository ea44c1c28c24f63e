/*
 * Command line front end of the publisher. Three positional arguments come first, the old package,
 * the new package and the output folder, and the flags after them fill Publisher::Options. The
 * exit code is 2 with the usage text for a malformed command line, 1 with a message when Run
 * throws, and 0 on success.
 */
#include "engine/platform/CommandLine.h"
#include "tools/publish/Publisher.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: saltmarch-publish OLD NEW OUT [--download URL] [--version-folder NAME] [--compress]\n"
    "                         [--ser-mark TEXT] [--postfix TEXT] [--key TEXT] [--patch-enable 0|1]\n"
    "                         [--is-pub 0|1] [--lua-code TEXT] [--sp-mark TEXT] [--head-version N]\n"
    "                         [--store KEY=URL]... [--signing-key PEM]\n";

} // namespace

int main(int argc, char** argv) {
    Engine::CommandLine line(argc, argv);
    if (line.Remaining() < 3) {
        std::cerr << kUsage;
        return 2;
    }
    Tools::Publisher::Options options;
    options.oldPackage = line.Next();
    options.newPackage = line.Next();
    options.output = line.Next();
    while (!line.AtEnd()) {
        const std::string_view flag = line.Next();
        // This flag takes no value, so it is handled before the value is fetched for the others.
        if (flag == "--compress") {
            options.compress = true;
            continue;
        }
        const std::optional<std::string_view> given = line.Value();
        if (!given) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string value(*given);
        bool ok = true;
        if (flag == "--download") {
            options.download = value;
        } else if (flag == "--version-folder") {
            options.versionFolder = value;
        } else if (flag == "--ser-mark") {
            options.serMark = value;
        } else if (flag == "--postfix") {
            options.postfix = value;
        } else if (flag == "--key") {
            options.key = value;
        } else if (flag == "--patch-enable") {
            options.patchEnable = value;
        } else if (flag == "--is-pub") {
            options.isPub = value;
        } else if (flag == "--lua-code") {
            options.luaCode = value;
        } else if (flag == "--sp-mark") {
            // Passing an empty text is not the same as leaving the flag out: it sets the optional,
            // which then overrides the old package's mark.
            options.spMark = value;
        } else if (flag == "--head-version") {
            const std::optional<int> n = Engine::CommandLine::Int(value);
            ok = n.has_value();
            // The 0 is never used, since a failed parse clears ok and ends the program below.
            options.headVersion = n.value_or(0);
        } else if (flag == "--signing-key") {
            options.signingKey = value;
        } else if (flag == "--store") {
            // Splits at the first "=", so "cn=x?y=1" gives the key "cn" and the address "x?y=1".
            // An empty key is refused, an empty address is accepted, and a repeated key keeps its
            // last address.
            const size_t eq = value.find('=');
            ok = eq != std::string::npos && eq > 0;
            if (ok) {
                options.stores[value.substr(0, eq)] = value.substr(eq + 1);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << kUsage;
            return 2;
        }
    }
    // Bad option values and failures during the build both arrive here as exceptions.
    try {
        Tools::Publisher(std::move(options)).Run();
    } catch (const std::exception& e) {
        std::cerr << "saltmarch-publish: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
