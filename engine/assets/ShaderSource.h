#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The text of a GLSL ES 3.00 program as the device compiles it and the packer checks it: "#version 300 es",
// one "#define" per keyword, then the source (its own version line dropped) numbered from line 1.
class ShaderSource {
public:
    static std::string Assemble(std::string_view source, const std::vector<std::string>& defines);
};

} // namespace Engine
