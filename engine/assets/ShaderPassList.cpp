/*
 * Turns the JSON list of passes into pass records, one for each entry and in the same order. A
 * string entry gives only a name, while an object's fields are read through Text, or through OneOf
 * where the tables below limit the values. The first entry that does not fit throws
 * std::runtime_error with its index, so no partial list is returned. Shader file names are
 * recorded without opening the files, and unknown fields are ignored.
 */
#include "engine/assets/ShaderPassList.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace Engine {

namespace {

// Values are compared exactly, so "Off" is refused where "off" is accepted.
constexpr std::array<std::string_view, 4> kBlends = {"off", "alpha", "additive", "premultiplied"};
constexpr std::array<std::string_view, 3> kCulls = {"back", "front", "off"};
constexpr std::array<std::string_view, 8> kTests = {"less",   "lequal",   "equal",  "greater",
                                                    "gequal", "notequal", "always", "never"};

// Gives the start of an error message: index 2 and field "cull" make: pass 2 "cull".
std::string Where(size_t index, std::string_view field) {
    return "pass " + std::to_string(index) + " \"" + std::string(field) + "\"";
}

// An absent field reads as an empty string, but one that is present as null throws, since null is
// not a string.
std::string Text(const nlohmann::json& pass, size_t index, std::string_view field) {
    const auto it = pass.find(field);
    if (it == pass.end()) {
        return {};
    }
    if (!it->is_string()) {
        throw std::runtime_error(Where(index, field) + " is not a string");
    }
    return it->get<std::string>();
}

template <size_t N>
std::string OneOf(const nlohmann::json& pass, size_t index, std::string_view field,
                  const std::array<std::string_view, N>& allowed) {
    std::string value = Text(pass, index, field);
    // Empty passes unchecked, as it stands for a field left out and leaves the choice to the
    // default.
    if (!value.empty() && std::ranges::find(allowed, value) == allowed.end()) {
        throw std::runtime_error(Where(index, field) + " has no value \"" + value + "\"");
    }
    return value;
}

} // namespace

std::vector<ShaderPassList::Pass> ShaderPassList::Read(const nlohmann::json& passes) {
    std::vector<Pass> out;
    // A null value means no passes were declared, which is not an error.
    if (passes.is_null()) {
        return out;
    }
    if (!passes.is_array()) {
        throw std::runtime_error("\"passes\" is not an array");
    }
    for (size_t i = 0; i < passes.size(); ++i) {
        const nlohmann::json& p = passes[i];
        Pass pass;
        if (p.is_string()) {
            pass.name = p.get<std::string>();
            // The program keeps its defaults here: empty sources and a zwrite of -1.
            out.push_back(std::move(pass));
            continue;
        }
        if (!p.is_object()) {
            throw std::runtime_error("pass " + std::to_string(i) + " is neither a name nor an object");
        }
        pass.name = Text(p, i, "name");
        pass.vertexFile = Text(p, i, "vertex");
        pass.fragmentFile = Text(p, i, "fragment");
        pass.program.vertex = Text(p, i, "vertexSource");
        pass.program.fragment = Text(p, i, "fragmentSource");
        // Each stage may come from a file, an inline source or neither, but not both. The stages
        // are checked apart, so a vertex file can go with an inline fragment source.
        for (const auto& [file, source, stage] :
             {std::tuple{&pass.vertexFile, &pass.program.vertex, "vertex"},
              std::tuple{&pass.fragmentFile, &pass.program.fragment, "fragment"}}) {
            if (!file->empty() && !source->empty()) {
                throw std::runtime_error(Where(i, stage) + " names a file and carries a source");
            }
        }
        pass.program.blend = OneOf(p, i, "blend", kBlends);
        pass.program.cull = OneOf(p, i, "cull", kCulls);
        pass.program.ztest = OneOf(p, i, "ztest", kTests);
        // Only JSON booleans are taken, so the number 1 throws. An absent field leaves -1, which
        // lets the render queue decide.
        if (const auto z = p.find("zwrite"); z != p.end()) {
            if (!z->is_boolean()) {
                throw std::runtime_error(Where(i, "zwrite") + " is not true or false");
            }
            pass.program.zwrite = z->get<bool>() ? 1 : 0;
        }
        out.push_back(std::move(pass));
    }
    return out;
}

} // namespace Engine
