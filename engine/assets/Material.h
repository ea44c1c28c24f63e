/*
 * Keeps a material's own state beside a reference to its shader. Property calls go straight to one
 * ShaderProperties store, and the main texture and colour calls are the same calls under fixed
 * names, so both routes see the same values. Keywords and the queue are held apart from that
 * store. Changing the shader leaves all of them as they are.
 */
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PropertyId.h"
#include "engine/assets/Shader.h"
#include "engine/assets/ShaderProperties.h"
#include "engine/assets/Texture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A material: a shader, typed property values keyed by property id (or name), shader keywords and a
// render queue.
class Material final : public Asset {
public:
    using Vector4 = Engine::Vector4;
    using Vector2 = ShaderProperties::Vector2;

    // The shader may be null: the methods that ask it test for that first.
    explicit Material(Shader* shader) : shader(shader) {}
    // A new material with the shader, values, keywords and queue of `source`.
    Material(const Material& source);
    // A material cannot be overwritten as a whole. Build a new one with the copy constructor, or
    // use CopyPropertiesFromMaterial, which leaves the shader and queue alone.
    Material& operator=(const Material&) = delete;
    std::string_view TypeName() const override { return "Material"; }

    Shader* GetShader() const { return shader.Get(); }
    void SetShader(Shader* value) { shader = value; }
    // Whether the shader has the property.
    bool HasProperty(std::string_view name) const;
    int PassCount() const;

    void SetFloat(PropertyId id, float value) { props.SetFloat(id, value); }
    float GetFloat(PropertyId id) const { return props.GetFloat(id); }
    // Integers share the float slot of the same id, so SetInt and SetFloat overwrite each other. A
    // float holds whole numbers exactly only up to 16777216; 16777217 comes back as 16777216.
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    // The cast drops the fraction: a stored 2.7 reads as 2 and -2.7 as -2.
    int GetInt(PropertyId id) const { return static_cast<int>(GetFloat(id)); }
    void SetColor(PropertyId id, Color value) { props.SetColor(id, value); }
    Color GetColor(PropertyId id) const { return props.GetColor(id); }
    void SetVector(PropertyId id, Vector4 value) { props.SetVector(id, value); }
    Vector4 GetVector(PropertyId id) const { return props.GetVector(id); }
    void SetMatrix(PropertyId id, const Matrix4x4& value) { props.SetMatrix(id, value); }
    Matrix4x4 GetMatrix(PropertyId id) const { return props.GetMatrix(id); }
    void SetTexture(PropertyId id, Texture* texture) { props.SetTexture(id, texture); }
    Texture* GetTexture(PropertyId id) const { return props.GetTexture(id); }
    void SetTextureScale(PropertyId id, Vector2 scale) { props.SetTextureScale(id, scale); }
    Vector2 GetTextureScale(PropertyId id) const { return props.GetTextureScale(id); }
    void SetTextureOffset(PropertyId id, Vector2 offset) { props.SetTextureOffset(id, offset); }
    Vector2 GetTextureOffset(PropertyId id) const { return props.GetTextureOffset(id); }
    void SetFloatArray(PropertyId id, std::vector<float> v) { props.SetFloatArray(id, std::move(v)); }
    // Arrays are returned by value, so editing the result does not change the material; pass it
    // back to the setter.
    std::vector<float> GetFloatArray(PropertyId id) const { return props.GetFloatArray(id); }
    void SetVectorArray(PropertyId id, std::vector<Vector4> v) { props.SetVectorArray(id, std::move(v)); }
    std::vector<Vector4> GetVectorArray(PropertyId id) const { return props.GetVectorArray(id); }
    void SetMatrixArray(PropertyId id, std::vector<Matrix4x4> v) { props.SetMatrixArray(id, std::move(v)); }
    std::vector<Matrix4x4> GetMatrixArray(PropertyId id) const { return props.GetMatrixArray(id); }

    // "_MainTex" and "_Color".
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    // Takes every property value and keyword of `source`; the shader stays.
    void CopyPropertiesFromMaterial(const Material& source);
    // A reference to the live store: later setters show through it, and it must not outlive the
    // material.
    const ShaderProperties& Properties() const { return props; }

    // The keywords are a set, so enabling one twice keeps a single entry and one DisableKeyword
    // removes it.
    void EnableKeyword(std::string_view keyword) { keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords.contains(keyword); }
    // Enabled keywords in name order; setting replaces them all.
    std::vector<std::string> ShaderKeywords() const { return {keywords.begin(), keywords.end()}; }
    // Duplicates in the list collapse into one, and an empty list clears every keyword.
    void SetShaderKeywords(const std::vector<std::string>& value) { keywords = {value.begin(), value.end()}; }

    // The draw order among materials: the value set, else the shader's queue; -1 without either.
    int RenderQueue() const;
    // A negative value removes the override, so RenderQueue goes back to the shader's queue.
    void SetRenderQueue(int value) { renderQueue = value; }

private:
    Ref<Shader> shader;
    ShaderProperties props;
    // The transparent std::less<> lets find and contains take a string_view without building a
    // std::string.
    std::set<std::string, std::less<>> keywords;
    int renderQueue = -1;
};

} // namespace Engine
