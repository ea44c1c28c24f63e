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
    // Prepares every listed variant (Shader::IsVariantPrepared).
    void WarmUp();

    std::vector<Variant> variants;

private:
    bool warmedUp = false;
};

} // namespace Engine
