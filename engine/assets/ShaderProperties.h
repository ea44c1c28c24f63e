/*
 * Keeps shader values in one ordered map per type, under the integer inside the property id.
 * Setters write straight into the map of their type, and getters go through a shared lookup that
 * falls back to a default without adding an entry. Setting an id in one type neither clears nor
 * converts a value held under it in another. Whole sets combine by overlaying, and the map
 * accessors expose the tables for reading.
 */
#pragma once

#include "engine/assets/PropertyId.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector4.h"

#include <array>
#include <map>
#include <vector>

namespace Engine {

// Typed shader property values keyed by property id: what a material holds, what a property block
// overrides and what the global shader state keeps. Reads of an unset value give the type's default.
class ShaderProperties {
public:
    using Vector2 = std::array<float, 2>;
    // Scale 1 and offset 0 are also what the getters report for an id with no slot.
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };

    void SetFloat(PropertyId id, float v) { floats[id.value] = v; }
    float GetFloat(PropertyId id) const { return Find(floats, id, 0.0f); }
    void SetColor(PropertyId id, Color v) { colors[id.value] = v; }
    Color GetColor(PropertyId id) const { return Find(colors, id, Color()); }
    void SetVector(PropertyId id, Vector4 v) { vectors[id.value] = v; }
    Vector4 GetVector(PropertyId id) const { return Find(vectors, id, Vector4{}); }
    void SetMatrix(PropertyId id, const Matrix4x4& v) { matrices[id.value] = v; }
    // An unset matrix reads as identity rather than zeros, so multiplying by it changes nothing.
    Matrix4x4 GetMatrix(PropertyId id) const { return Find(matrices, id, Matrix4x4::Identity()); }
    // Creates the slot when needed and leaves a scale or offset set earlier as it was; the three
    // setters may run in any order. Setting null keeps the slot, so Has still reports the id.
    void SetTexture(PropertyId id, Texture* t) { textures[id.value].texture = t; }
    Texture* GetTexture(PropertyId id) const;
    void SetTextureScale(PropertyId id, Vector2 v) { textures[id.value].scale = v; }
    Vector2 GetTextureScale(PropertyId id) const { return Find(textures, id, TextureSlot{}).scale; }
    void SetTextureOffset(PropertyId id, Vector2 v) { textures[id.value].offset = v; }
    Vector2 GetTextureOffset(PropertyId id) const { return Find(textures, id, TextureSlot{}).offset; }
    // The array comes by value and is moved in, so a caller passing a temporary pays for no
    // element copy. The getter returns a copy.
    void SetFloatArray(PropertyId id, std::vector<float> v) { floatArrays[id.value] = std::move(v); }
    std::vector<float> GetFloatArray(PropertyId id) const { return Find(floatArrays, id, {}); }
    void SetVectorArray(PropertyId id, std::vector<Vector4> v) { vectorArrays[id.value] = std::move(v); }
    std::vector<Vector4> GetVectorArray(PropertyId id) const { return Find(vectorArrays, id, {}); }
    void SetMatrixArray(PropertyId id, std::vector<Matrix4x4> v) { matrixArrays[id.value] = std::move(v); }
    std::vector<Matrix4x4> GetMatrixArray(PropertyId id) const { return Find(matrixArrays, id, {}); }

    // Whether any value of any type is set under the id.
    bool Has(PropertyId id) const;
    bool IsEmpty() const;
    // Assigning a fresh set empties all eight tables at once.
    void Clear() { *this = ShaderProperties(); }
    // Every value of `other` written over this one's.
    void Overlay(const ShaderProperties& other);

    // The values by type, keyed by property id (what a draw hands the device as uniforms).
    const std::map<int, float>& Floats() const { return floats; }
    // These accessors return references into this object: they show later changes and must not
    // outlive it.
    const std::map<int, Color>& Colors() const { return colors; }
    const std::map<int, Vector4>& Vectors() const { return vectors; }
    const std::map<int, Matrix4x4>& Matrices() const { return matrices; }
    const std::map<int, TextureSlot>& Textures() const { return textures; }
    const std::map<int, std::vector<float>>& FloatArrays() const { return floatArrays; }
    const std::map<int, std::vector<Vector4>>& VectorArrays() const { return vectorArrays; }
    const std::map<int, std::vector<Matrix4x4>>& MatrixArrays() const { return matrixArrays; }

private:
    // Uses find rather than the map's index operator, which would insert an entry and make Has
    // true after a mere read.
    template <class T> static T Find(const std::map<int, T>& table, PropertyId id, T fallback) {
        auto it = table.find(id.value);
        return it == table.end() ? fallback : it->second;
    }

    std::map<int, float> floats;
    std::map<int, Color> colors;
    std::map<int, Vector4> vectors;
    std::map<int, Matrix4x4> matrices;
    std::map<int, TextureSlot> textures;
    std::map<int, std::vector<float>> floatArrays;
    std::map<int, std::vector<Vector4>> vectorArrays;
    std::map<int, std::vector<Matrix4x4>> matrixArrays;
};

} // namespace Engine
