#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

// A material: a shader and property values by name, plus shader keywords.
class Material final : public Asset {
public:
    using Vector4 = std::array<float, 4>;
    using Vector2 = std::array<float, 2>;

    explicit Material(Shader* shader) : shader(shader) {}
    // A new material with the shader, values and keywords of `source`.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    std::string_view TypeName() const override { return "Material"; }

    Shader* GetShader() const { return shader.Get(); }
    void SetShader(Shader* value) { shader = value; }
    // Whether the shader has the property.
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, Color value) { colors[std::string(name)] = value; }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value) { vectors[std::string(name)] = value; }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture2D* texture);
    Texture2D* GetTexture(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 scale) { Slot(name).scale = scale; }
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset) { Slot(name).offset = offset; }
    Vector2 GetTextureOffset(std::string_view name) const;

    void EnableKeyword(std::string_view keyword) { keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword) { keywords.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords.contains(std::string(keyword)); }

    // The draw order among materials; -1 takes the shader's own.
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int value) { renderQueue = value; }

private:
    struct TextureSlot {
        Ref<Texture2D> texture;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    TextureSlot& Slot(std::string_view name) { return textures[std::string(name)]; }

    Ref<Shader> shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, TextureSlot, std::less<>> textures;
    std::set<std::string, std::less<>> keywords;
    int renderQueue = -1;
};

} // namespace Engine
