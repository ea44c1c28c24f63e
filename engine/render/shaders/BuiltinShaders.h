#pragma once

#include <string_view>
#include <vector>

namespace Engine {

// The engine's own GLSL ES 3.00 programs (engine/render/shaders/, embedded at build time), by file name.
class BuiltinShaders {
public:
    struct File {
        std::string_view name;
        std::string_view text;
    };
    static const std::vector<File>& Files();
    // A program: its vertex and fragment files.
    struct Program {
        std::string_view vertex;
        std::string_view fragment;
    };
    // The built-in program a shader without programs of its own draws with, by the family its name
    // belongs to (see the table in BuiltinShaders.cpp); null for none.
    static const Program* Family(std::string_view shaderName);
    // The text of a file, or empty.
    static std::string_view Text(std::string_view name);
};

} // namespace Engine
