#include "foundation/patch/VersionFile.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Quern {

namespace {

void CheckCell(const std::string& name, const std::string& value) {
    if (value.find_first_of("\t\r\n") != std::string::npos) {
        throw std::invalid_argument("version field " + name + " holds a tab or a line break");
    }
}

} // namespace

std::string VersionFile::ToText() const {
    const std::vector<std::pair<std::string, std::string>> integers{
        {"rvn", std::to_string(rvn)},
        {"luaRvn", std::to_string(luaRvn)},
        {"engineRvn", std::to_string(engineRvn)},
        {"minEngineRvn", std::to_string(minEngineRvn)},
        {"patchCompressed", std::to_string(patchCompressed)},
        {"baseRvn", std::to_string(baseRvn)}};
    const std::vector<std::pair<std::string, std::string>> texts{{"download", download},
                                                                 {"spMark", spMark},
                                                                 {"headMark", headMark},
                                                                 {"postfix", postfix},
                                                                 {"version", version}};
    std::string header, definition, row;
    auto add = [&](const std::string& name, const std::string& type, const std::string& value) {
        CheckCell(name, value);
        const char* sep = header.empty() ? "" : "\t";
        header += sep + name;
        definition += sep + type;
        row += sep + value;
    };
    for (const auto& [name, value] : integers) {
        add(name, "int", value);
    }
    for (const auto& [name, value] : texts) {
        add(name, "string", value);
    }
    return header + "\n" + definition + "\n" + row + "\n";
}

} // namespace Quern
