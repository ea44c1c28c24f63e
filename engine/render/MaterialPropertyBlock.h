#pragma once

#include "engine/assets/ShaderProperties.h"

namespace Engine {

// Property values a renderer draws with over its materials' own, without copying the materials.
class MaterialPropertyBlock : public ShaderProperties {};

} // namespace Engine
