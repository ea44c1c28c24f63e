/*
 * Builds the final GLSL text: version line first, as GLSL requires, then defines, then the body.
 */
#include "engine/assets/ShaderSource.h"

namespace Engine {

std::string ShaderSource::Assemble(std::string_view source, const std::vector<std::string>& defines) {
    std::string out = "#version 300 es\n";
    int line = 1;
    if (source.starts_with("#version")) {
        const size_t end = source.find('\n');
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        line = 2;
    }
    for (const std::string& d : defines) {
        out += "#define " + d + "\n";
    }
    out += "#line " + std::to_string(line) + "\n";
    out += source;
    return out;
}

} // namespace Engine
