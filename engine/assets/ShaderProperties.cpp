/*
 * Looks up, tests and merges the typed value tables of a property set. Each value type has a table
 * of its own keyed by the integer property id, so one id may hold values in several tables at
 * once.
 */
#include "engine/assets/ShaderProperties.h"

namespace Engine {

namespace {

// Ids that only the target holds keep their values; ids in both take the incoming one.
template <class T> void Over(std::map<int, T>& into, const std::map<int, T>& from) {
    for (const auto& [id, v] : from) {
        into[id] = v;
    }
}

} // namespace

Texture* ShaderProperties::GetTexture(PropertyId id) const {
    auto it = textures.find(id.value);
    return it == textures.end() ? nullptr : it->second.texture.Get();
}

bool ShaderProperties::Has(PropertyId id) const {
    const int i = id.value;
    return floats.contains(i) || colors.contains(i) || vectors.contains(i) || matrices.contains(i) ||
           textures.contains(i) || floatArrays.contains(i) || vectorArrays.contains(i) ||
           matrixArrays.contains(i);
}

bool ShaderProperties::IsEmpty() const {
    return floats.empty() && colors.empty() && vectors.empty() && matrices.empty() && textures.empty() &&
           floatArrays.empty() && vectorArrays.empty() && matrixArrays.empty();
}

void ShaderProperties::Overlay(const ShaderProperties& other) {
    Over(floats, other.floats);
    Over(colors, other.colors);
    Over(vectors, other.vectors);
    Over(matrices, other.matrices);
    // A slot is replaced whole, so the other set's texture, scale and offset arrive together,
    // defaults included.
    Over(textures, other.textures);
    Over(floatArrays, other.floatArrays);
    Over(vectorArrays, other.vectorArrays);
    Over(matrixArrays, other.matrixArrays);
}

} // namespace Engine
