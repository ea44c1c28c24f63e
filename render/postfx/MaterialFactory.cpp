/*
 * Finds a shader by its full name, wraps it in a material and caches that under the same name. A
 * failed lookup is not cached, so a shader that arrives later is found by the next call.
 * References from Get hold until Dispose.
 */
#include "render/postfx/MaterialFactory.h"

#include <stdexcept>

namespace PostProcessing {

Engine::Material& MaterialFactory::Get(std::string_view shaderName) {
    if (auto it = m_Materials.find(shaderName); it != m_Materials.end()) {
        return *it->second;
    }
    Engine::Shader* shader = Engine::Shader::Find(shaderName);
    if (shader == nullptr) {
        throw std::invalid_argument("Shader not found (" + std::string(shaderName) + ")");
    }
    auto material = std::make_shared<Engine::Material>(shader);
    // "Hidden/BrixShader/ImageEffect/DepthOfField" gives "PostFX - DepthOfField"; a name without a
    // slash is used whole.
    const size_t slash = shaderName.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? shaderName : shaderName.substr(slash + 1);
    material->SetName("PostFX - " + std::string(last));
    material->SetHideFlags(Engine::HideFlags::DontSave);
    return *m_Materials.emplace(std::string(shaderName), std::move(material)).first->second;
}

void MaterialFactory::Dispose() {
    for (auto& [name, material] : m_Materials) {
        Engine::Object::Destroy(material.get());
    }
    m_Materials.clear();
}

} // namespace PostProcessing
