/*
 * Builds the shared default UI material, copies materials and looks up numeric properties by name.
 * The default is created on the first call, and callers get a reference to that one mutable
 * instance.
 */
#include "engine/ui/UIMaterial.h"

#include <memory>

namespace Engine {

UIMaterial& UIMaterial::DefaultUI() {
    static auto material = [] {
        auto m = std::make_shared<UIMaterial>("UI/Default");
        for (const char* p : {"_Stencil", "_StencilOp", "_StencilComp", "_StencilReadMask",
                              "_StencilWriteMask", "_ColorMask"}) {
            m->SetFloat(p, 0);
        }
        m->SetFloat("_StencilComp", 8);
        m->SetFloat("_StencilReadMask", 255);
        m->SetFloat("_StencilWriteMask", 255);
        m->SetFloat("_ColorMask", 15);
        return m;
    }();
    return *material;
}

std::shared_ptr<UIMaterial> UIMaterial::Copy(const UIMaterial& source) {
    auto m = std::make_shared<UIMaterial>(source.shader);
    m->properties = source.properties;
    m->SetName(source.Name());
    return m;
}

// A missing property reads as 0, just like a stored 0; HasProperty tells the two apart.
float UIMaterial::GetFloat(std::string_view property) const {
    auto it = properties.find(property);
    return it != properties.end() ? it->second : 0.0f;
}

} // namespace Engine
