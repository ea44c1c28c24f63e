/*
 * Chooses the built-in vertex and fragment files for a shader name, and finds the text of a file
 * by its name. Family gives the file names, which Text can then turn into source.
 */
#include "engine/render/shaders/BuiltinShaders.h"

namespace Engine {

namespace {

// Shader names (exact, or a prefix ending in '/') and the program they draw with.
struct FamilyEntry {
    std::string_view name;
    BuiltinShaders::Program program;
};
// The first match wins, so a longer prefix must stand before a shorter one: with "Mobile/" first,
// "Mobile/Particles/Additive" would draw with Standard.frag.
constexpr FamilyEntry kFamilies[] = {
    {"Standard", {"Standard.vert", "Standard.frag"}},
    {"Diffuse", {"Standard.vert", "Standard.frag"}},
    {"Legacy Shaders/", {"Standard.vert", "Standard.frag"}},
    {"Mobile/Particles/", {"Standard.vert", "Particle.frag"}},
    {"Mobile/", {"Standard.vert", "Standard.frag"}},
    {"Particles/", {"Standard.vert", "Particle.frag"}},
    {"Particle", {"Standard.vert", "Particle.frag"}},
    {"Unlit/", {"Standard.vert", "Unlit.frag"}},
    {"UI/", {"UI.vert", "UI.frag"}},
    {"Skybox/", {"Blit.vert", "Skybox.frag"}},
    {"Hidden/BlitCopy", {"Blit.vert", "BlitCopy.frag"}},
    {"Hidden/BrixShader/RenderDepthTexture", {"Standard.vert", "RenderDepth.frag"}},
};

} // namespace

const BuiltinShaders::Program* BuiltinShaders::Family(std::string_view shaderName) {
    for (const FamilyEntry& f : kFamilies) {
        // Without the slash the name must match in full, so "Particle" does not take in
        // "Particles/Additive".
        const bool prefix = f.name.ends_with('/');
        if (prefix ? shaderName.starts_with(f.name) : shaderName == f.name) {
            return &f.program;
        }
    }
    return nullptr;
}

std::string_view BuiltinShaders::Text(std::string_view name) {
    for (const File& f : Files()) {
        if (f.name == name) {
            return f.text;
        }
    }
    // An unknown name gives an empty view, not an error.
    return {};
}

} // namespace Engine
