#pragma once

namespace Engine {

class UIMaterial;

// Implemented by components that swap the material the graphic on their object renders with.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual UIMaterial& GetModifiedMaterial(UIMaterial& baseMaterial) = 0;
};

} // namespace Engine
