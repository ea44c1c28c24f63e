/*
 * Reads a list of shader and keyword combinations from JSON and prepares them in list order.
 * Reading is all or nothing: one bad entry discards the whole collection.
 */
#include "engine/assets/ShaderVariantCollection.h"

#include "engine/assets/Shader.h"

#include <set>

namespace Engine {

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::FromJson(const nlohmann::json& json) {
    auto collection = std::make_shared<ShaderVariantCollection>();
    for (const auto& v : json.value("variants", nlohmann::json::array())) {
        if (!v.is_object()) {
            return nullptr;
        }
        const auto shader = v.find("shader");
        if (shader == v.end() || !shader->is_string() || shader->get<std::string>().empty()) {
            return nullptr;
        }
        Variant variant{shader->get<std::string>(), {}};
        // Missing keywords mean a variant with none, which is valid.
        for (const auto& k : v.value("keywords", nlohmann::json::array())) {
            if (!k.is_string()) {
                return nullptr;
            }
            variant.keywords.push_back(k.get<std::string>());
        }
        collection->variants.push_back(std::move(variant));
    }
    return collection;
}

int ShaderVariantCollection::shaderCount() const {
    // The views point into the variants' own strings, which outlive this local set. Two
    // "Game/Water" entries with different keywords count as one shader.
    std::set<std::string_view> names;
    for (const Variant& v : variants) {
        names.insert(v.shader);
    }
    return static_cast<int>(names.size());
}

void ShaderVariantCollection::WarmUp() {
    for (const Variant& v : variants) {
        // Preparation comes first and happens even with no compile hook installed.
        Shader::PrepareVariant(v.shader, v.keywords);
        if (compile) {
            compile(v.shader, v.keywords);
        }
    }
    warmedUp = true;
}

} // namespace Engine
