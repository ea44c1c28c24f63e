#pragma once

#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The material state a UI graphic renders with: a shader name and numeric properties.
class UIMaterial final : public Object {
public:
    explicit UIMaterial(std::string_view shaderName) : shader(shaderName) { SetName(shaderName); }

    // The engine's default UI material, shared by every graphic without its own.
    static UIMaterial& DefaultUI();

    // A new material with the same shader and property values.
    static std::shared_ptr<UIMaterial> Copy(const UIMaterial& source);

    const std::string& Shader() const { return shader; }
    bool HasProperty(std::string_view property) const { return properties.contains(property); }
    void SetFloat(std::string_view property, float value) { properties[std::string(property)] = value; }
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }

private:
    std::string shader;
    std::map<std::string, float, std::less<>> properties;
};

} // namespace Engine
