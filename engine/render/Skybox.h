#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

// A camera's own sky, in place of the render settings' skybox.
class Skybox : public Behaviour {
public:
    std::string_view TypeName() const override { return "Skybox"; }

    Ref<Material> material;
};

} // namespace Engine
