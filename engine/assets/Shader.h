#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A shader: a name, its property names and a level of detail. Shaders loaded from bundles and the
// built-in ones are found by name.
class Shader final : public Asset {
public:
    std::string_view TypeName() const override { return "Shader"; }

    // The first live shader of that name: loaded ones first, then the built-in "Diffuse" and "UI/Default".
    static Shader* Find(std::string_view name);
    // Makes a shader known to Find.
    static void Register(Shader& shader);

    bool HasProperty(std::string_view property) const;

    std::vector<std::string> properties;
    int maximumLOD = -1;

private:
    static inline std::vector<Ref<Shader>> known;
};

} // namespace Engine
