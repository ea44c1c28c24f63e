#pragma once

#include <string_view>

namespace Engine {

// The built-in programs of the post-processing shaders the engine names, by shader name and pass: a blit
// through a pass without a program of its own draws with the fragment file of its entry (over Blit.vert),
// with the entry's defines besides the material's keywords.
class BuiltinPasses {
public:
    struct Pass {
        std::string_view fragment;
        // Up to two defines ("NAME" or "NAME value"), empty where none.
        std::string_view defines[2];
    };
    // The entry of the shader's pass, or null.
    static const Pass* Find(std::string_view shaderName, int pass);
};

} // namespace Engine
