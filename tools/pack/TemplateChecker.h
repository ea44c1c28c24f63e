#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// Checks the components of a template or scene source against the component field registry: every
// component type and every field it names must be known to the client.
class TemplateChecker {
public:
    // The faults of `content` (a template's root object, or a scene's {"roots": [...]}), each naming the
    // object path and the nearest known name; empty when it is sound. `scene` selects the scene form.
    static std::vector<std::string> Faults(const nlohmann::json& content, bool scene);

    // The candidate closest to `name` by edit distance, case ignored; empty when none is close (more than
    // half of the name would have to change).
    static std::string Nearest(std::string_view name, const std::vector<std::string>& candidates);
};

} // namespace Tools
