/*
 * Finds shaders by name, answers queries about what a shader declares, and keeps the keyword and
 * prepared-variant sets shared by the whole process. Find goes through the registered references
 * first and then a fixed set of built-ins.
 */
#include "engine/assets/Shader.h"

#include <algorithm>

namespace Engine {

namespace {

std::shared_ptr<Shader> Builtin(std::string_view name, std::vector<std::string> properties,
                                std::vector<std::string> passes = {}) {
    auto s = std::make_shared<Shader>();
    s->SetName(name);
    s->properties = std::move(properties);
    s->passes = std::move(passes);
    return s;
}

// The default shader of UI graphics has the stencil properties masks set; the blit copy has one copy pass.
const std::vector<std::shared_ptr<Shader>>& Builtins() {
    // Built on first use and held until the process ends, so the plain pointers Find returns to
    // built-ins stay valid.
    static const std::vector<std::shared_ptr<Shader>> all = {
        Builtin("Diffuse", {"_Color", "_MainTex"}),
        Builtin("UI/Default", {"_MainTex", "_Color", "_StencilComp", "_Stencil", "_StencilOp",
                               "_StencilWriteMask", "_StencilReadMask", "_ColorMask", "_UseUIAlphaClip"}),
        Builtin("Hidden/BlitCopy", {"_MainTex"}, {"Copy"}),
    };
    return all;
}

} // namespace

Shader* Shader::Find(std::string_view name) {
    // References whose shader is gone are removed first, so the loop below can dereference each
    // one. Among equal names the earliest registered wins, and a registered "Diffuse" hides the
    // built-in one.
    std::erase_if(known, [](const Ref<Shader>& s) { return !s; });
    for (const auto& s : known) {
        if (s->Name() == name) {
            return s.Get();
        }
    }
    for (const auto& s : Builtins()) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

void Shader::Register(Shader& shader) {
    known.emplace_back(&shader);
}

bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

const Shader::PassProgram* Shader::Program(int pass) const {
    // The bound is the size of programs, not of passes: "Hidden/BlitCopy" names a pass but has no
    // program, so pass 0 gives null.
    if (pass < 0 || static_cast<size_t>(pass) >= programs.size()) {
        return nullptr;
    }
    const PassProgram& p = programs[static_cast<size_t>(pass)];
    // Both stages are needed; a pass with only a vertex source counts as having no program.
    return p.vertex.empty() || p.fragment.empty() ? nullptr : &p;
}

std::string_view Shader::PassName(int pass) const {
    return pass >= 0 && static_cast<size_t>(pass) < passes.size() ? std::string_view(passes[pass]) : "";
}

std::string_view Shader::GetTag(std::string_view tag) const {
    auto it = tags.find(tag);
    return it == tags.end() ? std::string_view() : std::string_view(it->second);
}

void Shader::PrepareVariant(std::string_view shader, std::vector<std::string> variantKeywords) {
    // Sorting makes the order of keywords irrelevant: {"B", "A"} and {"A", "B"} become one entry.
    // IsVariantPrepared must sort the same way to find it.
    std::sort(variantKeywords.begin(), variantKeywords.end());
    preparedVariants.emplace(std::string(shader), std::move(variantKeywords));
}

bool Shader::IsVariantPrepared(std::string_view shader, std::vector<std::string> variantKeywords) {
    std::sort(variantKeywords.begin(), variantKeywords.end());
    return preparedVariants.contains({std::string(shader), std::move(variantKeywords)});
}

bool Shader::HasVariant(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Shader::DisableKeyword(std::string_view keyword) {
    // Found by view and erased by iterator, which needs no temporary string.
    if (auto it = globalKeywords.find(keyword); it != globalKeywords.end()) {
        globalKeywords.erase(it);
    }
}

// Registered shaders are kept, so Find still returns them after a reset.
void Shader::ResetGlobals() {
    globals.Clear();
    globalKeywords.clear();
    preparedVariants.clear();
}

} // namespace Engine
