/*
 * Holds the parts of a material that depend on its shader or on another material; without a shader
 * the queries fall back to fixed answers.
 */
#include "engine/assets/Material.h"

namespace Engine {

// The Asset base is built fresh rather than copied, so the name has to be carried over by hand.
Material::Material(const Material& source)
    : Asset(), shader(source.shader), props(source.props), keywords(source.keywords),
      renderQueue(source.renderQueue) {
    SetName(source.Name());
}

bool Material::HasProperty(std::string_view name) const {
    // Asks the shader, not the stored values: a value set under a name the shader lacks still
    // gives false.
    const Shader* s = shader.Get();
    return s != nullptr && s->HasProperty(name);
}

int Material::PassCount() const {
    const Shader* s = shader.Get();
    return s != nullptr ? s->PassCount() : 1;
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
    props = source.props;
    keywords = source.keywords;
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords.find(keyword); it != keywords.end()) {
        keywords.erase(it);
    }
}

int Material::RenderQueue() const {
    if (renderQueue >= 0) {
        return renderQueue;
    }
    const Shader* s = shader.Get();
    return s != nullptr ? s->renderQueue : -1;
}

} // namespace Engine
