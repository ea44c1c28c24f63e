/*
 * Turns JSON text into a parsed tree or throws std::runtime_error naming the source as `shown`; a
 * file is loaded whole, then takes the same path as text in memory.
 */
#include "tools/pack/JsonSource.h"

#include "engine/assets/JsonNesting.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Tools {

nlohmann::json JsonSource::Read(const std::filesystem::path& file, const std::string& shown) {
    // Binary mode keeps CRLF intact on Windows, so reported positions count the file's real bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + shown);
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, shown);
}

nlohmann::json JsonSource::Parse(std::string_view text, const std::string& shown) {
    // Checked before parsing, so no tree is built for text nested too deeply.
    if (!Engine::JsonNesting::Within(text)) {
        throw std::runtime_error(shown + ": JSON nested deeper than " +
                                 std::to_string(Engine::JsonNesting::kMaxDepth) + " levels");
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte the parser stopped at (1-based), as a line and a column.
        const std::size_t at = e.byte == 0 ? 0 : std::min(e.byte - 1, text.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." to its reason.
        if (const auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        throw std::runtime_error(shown + ":" + std::to_string(line) + ":" +
                                 std::to_string(at - lineStart + 1) + ": invalid JSON: " + what);
    }
}

} // namespace Tools
