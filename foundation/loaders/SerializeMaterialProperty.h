#pragma once

#include <string>

namespace Quern {

// One property of a material description.
struct SerializeMaterialProperty {
    enum class ShaderType { Texture = 0, Color = 1, Range = 2, Vector = 3, RenderTexture = 4 };

    ShaderType Type = ShaderType::Texture;
    std::string PropName;
    std::string PropValue;
};

} // namespace Quern
