#include "engine/assets/Material.h"

#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"

namespace Engine {

Material::Material(const Material& source)
    : Asset(), shader(source.shader), floats(source.floats), colors(source.colors), vectors(source.vectors),
      textures(source.textures), keywords(source.keywords), renderQueue(source.renderQueue) {
    SetName(source.Name());
}

bool Material::HasProperty(std::string_view name) const {
    const Shader* s = shader.Get();
    return s != nullptr && s->HasProperty(name);
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color() : it->second;
}

Material::Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors.find(name);
    return it == vectors.end() ? Vector4{} : it->second;
}

void Material::SetTexture(std::string_view name, Texture2D* texture) {
    Slot(name).texture = texture;
}

Texture2D* Material::GetTexture(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second.texture.Get();
}

Material::Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? Vector2{1, 1} : it->second.scale;
}

Material::Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? Vector2{0, 0} : it->second.offset;
}

} // namespace Engine
