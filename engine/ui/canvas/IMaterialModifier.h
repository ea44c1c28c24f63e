#pragma once

namespace Engine {

class Material;

// Implemented by components that swap the material the graphic on their object renders with.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual Material& GetModifiedMaterial(Material& baseMaterial) = 0;
};

} // namespace Engine
