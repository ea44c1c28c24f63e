#include "engine/assets/Shader.h"

#include <algorithm>

namespace Engine {

namespace {

Shader& BuiltinDiffuse() {
    static const std::shared_ptr<Shader> diffuse = [] {
        auto s = std::make_shared<Shader>();
        s->SetName("Diffuse");
        s->properties = {"_Color", "_MainTex"};
        return s;
    }();
    return *diffuse;
}

// The default shader of UI graphics, with the stencil properties masks set.
Shader& BuiltinUIDefault() {
    static const std::shared_ptr<Shader> ui = [] {
        auto s = std::make_shared<Shader>();
        s->SetName("UI/Default");
        s->properties = {"_MainTex",         "_Color",     "_StencilComp",
                         "_Stencil",         "_StencilOp", "_StencilWriteMask",
                         "_StencilReadMask", "_ColorMask", "_UseUIAlphaClip"};
        return s;
    }();
    return *ui;
}

} // namespace

Shader* Shader::Find(std::string_view name) {
    std::erase_if(known, [](const Ref<Shader>& s) { return !s; });
    for (const auto& s : known) {
        if (s->Name() == name) {
            return s.Get();
        }
    }
    if (name == "Diffuse") {
        return &BuiltinDiffuse();
    }
    return name == "UI/Default" ? &BuiltinUIDefault() : nullptr;
}

void Shader::Register(Shader& shader) {
    known.emplace_back(&shader);
}

bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

} // namespace Engine
