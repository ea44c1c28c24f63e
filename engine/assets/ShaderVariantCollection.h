#pragma once

#include "engine/assets/Asset.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A list of shader variants to prepare ahead of their first use. Stored as
//   {"variants": [{"shader": "Game/Water", "keywords": ["FOG_LINEAR"]}, ...]}
class ShaderVariantCollection final : public Asset {
public:
    struct Variant {
        std::string shader;
        std::vector<std::string> keywords;
    };

    std::string_view TypeName() const override { return "ShaderVariantCollection"; }

    // Null when an entry lacks its shader name or a keyword is not text.
    static std::shared_ptr<ShaderVariantCollection> FromJson(const nlohmann::json& json);

    const std::vector<Variant>& Variants() const { return variants; }
    int variantCount() const { return static_cast<int>(variants.size()); }
    // Distinct shader names listed.
    int shaderCount() const;
    bool isWarmedUp() const { return warmedUp; }
    // Prepares every listed variant (Shader::IsVariantPrepared), and compiles it on the render device
    // through `compile` when one is installed.
    void WarmUp();
    // A plain pointer: constant-initialised, so the render module may set it during static initialisation.
    static inline void (*compile)(std::string_view shader,
                                  const std::vector<std::string>& keywords) = nullptr;

    std::vector<Variant> variants;

private:
    bool warmedUp = false;
};

} // namespace Engine
