#pragma once

#include <string>

namespace Tools {

// The component types templates and scenes may name, with their fields, in Markdown: the component field
// registry as the client fills it at start.
class ComponentReference {
public:
    static std::string Generate();
};

} // namespace Tools
