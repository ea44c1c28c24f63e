/*
 * Brings the generated blocks of two Markdown documents up to date, or reports that they are not.
 * Each block's text is generated afresh and compared with what stands in the file, and the exit
 * code is 0 for success, 1 for a failed part and 2 for wrong usage.
 */
#include "tools/docs/ComponentReference.h"
#include "tools/docs/GeneratedPart.h"
#include "tools/docs/ScriptReference.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kUsage = "usage: saltmarch-docs --check|--update DOCS\n"
                               "  writes (or checks) the generated parts of DOCS/scripting.md and "
                               "DOCS/templates.md\n";

// Updates or checks one generated part; false when it is out of date (--check) or cannot be written.
bool Part(const std::filesystem::path& file, const char* name, const std::string& content, bool update) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened reads as empty and is then reported as having no generated part.
    const std::string document{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto current = Tools::GeneratedPart::Find(document, name);
    if (!current) {
        std::cerr << "saltmarch-docs: " << file.string() << " has no generated part \"" << name << "\"\n";
        return false;
    }
    if (*current == content) {
        return true;
    }
    if (!update) {
        std::cerr << "saltmarch-docs: " << file.string() << ": the generated part \"" << name
                  << "\" is out of date\n";
        return false;
    }
    // The replacement can't be empty here, because Find has located both markers in the same text.
    std::ofstream(file, std::ios::binary) << *Tools::GeneratedPart::Replace(document, name, content);
    std::cout << "saltmarch-docs: updated " << file.string() << " (" << name << ")\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Any other argument count leaves the mode empty, which fails the test below before argv[2] is
    // read.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--check" && mode != "--update") {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path docs = argv[2];
    const bool update = mode == "--update";
    bool ok = Part(docs / "scripting.md", "script API", Tools::ScriptReference::Generate(), update);
    // The call stands before "&& ok" so that the second document is handled even when the first
    // one failed.
    ok = Part(docs / "templates.md", "component types", Tools::ComponentReference::Generate(), update) && ok;
    return ok ? 0 : 1;
}
