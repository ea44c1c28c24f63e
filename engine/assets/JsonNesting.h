#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace Engine {

// How deep the JSON of content (templates, scenes, models, bundle indexes) may nest. Parsing is iterative,
// but copying, building and checking a tree recurse once per level, so deeper input is refused before it
// is parsed. A template object takes two levels (its node and its list of children).
class JsonNesting {
public:
    static constexpr int kMaxDepth = 1000;

    // Whether the arrays and objects of `text` nest at most kMaxDepth deep (brackets in strings aside).
    static bool Within(std::string_view text);
    // Parses `text`; throws std::runtime_error "JSON nested deeper than 1000 levels" for deeper input, and
    // nlohmann's parse error for text that is not JSON.
    static nlohmann::json Parse(std::string_view text);
};

} // namespace Engine
