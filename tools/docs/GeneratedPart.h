#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tools {

// The part of a document that a tool writes: the lines between "<!-- generated: NAME -->" and
// "<!-- end of generated part -->".
class GeneratedPart {
public:
    // The part named `name` of `document`; none when its markers are missing.
    static std::optional<std::string> Find(std::string_view document, std::string_view name);
    // `document` with that part replaced by `content`; none when its markers are missing.
    static std::optional<std::string> Replace(std::string_view document, std::string_view name,
                                              std::string_view content);
};

} // namespace Tools
