/*
 * Scans the raw text for bracket depth before nlohmann builds a tree from it, so too deep input
 * costs one pass and no tree.
 */
#include "engine/assets/JsonNesting.h"

#include <stdexcept>
#include <string>

namespace Engine {

bool JsonNesting::Within(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 1000th open level passes and the 1001st is refused.
            if (++depth > kMaxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json JsonNesting::Parse(std::string_view text) {
    if (!Within(text)) {
        throw std::runtime_error("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    return nlohmann::json::parse(text);
}

} // namespace Engine
