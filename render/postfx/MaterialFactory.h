#pragma once

#include "engine/assets/Material.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace PostProcessing {

// One material per image-effect shader, made on first use.
class MaterialFactory {
public:
    ~MaterialFactory() { Dispose(); }

    // Throws std::invalid_argument "Shader not found (<name>)" when no shader has the name.
    Engine::Material& Get(std::string_view shaderName);
    // Destroys every material made (at the end of the frame).
    void Dispose();

private:
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> m_Materials;
};

} // namespace PostProcessing
