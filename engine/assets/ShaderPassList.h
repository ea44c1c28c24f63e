#pragma once

#include "engine/assets/Shader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

// The pass declarations of a shader asset, as the packer and the client read them. "passes" is an array;
// each pass is a name, or an object with "name", the program as files ("vertex", "fragment": paths from
// the shader's folder, what the packer reads) or as text ("vertexSource", "fragmentSource", what the packer
// writes), and the fixed-function state: "blend" ("off", "alpha", "additive", "premultiplied"), "cull"
// ("back", "front", "off"), "zwrite" (true or false) and "ztest" ("less", "lequal", "equal", "greater",
// "gequal", "notequal", "always", "never").
class ShaderPassList {
public:
    struct Pass {
        std::string name;
        std::string vertexFile;
        std::string fragmentFile;
        Shader::PassProgram program;
    };
    // The passes of `passes` (null: none); throws std::runtime_error naming the pass and field at fault.
    static std::vector<Pass> Read(const nlohmann::json& passes);
};

} // namespace Engine
