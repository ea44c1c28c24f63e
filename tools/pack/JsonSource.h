#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Tools {

// Reads the JSON sources of a content folder; a fault names the file, line and column.
class JsonSource {
public:
    // Parses `file`; throws std::runtime_error "<shown>:<line>:<column>: invalid JSON: ..." when it is not
    // JSON, "<shown>: JSON nested deeper than 1000 levels" (see Engine::JsonNesting), or "cannot read
    // <shown>".
    static nlohmann::json Read(const std::filesystem::path& file, const std::string& shown);
    // Parses `text` as Read does.
    static nlohmann::json Parse(std::string_view text, const std::string& shown);
};

} // namespace Tools
