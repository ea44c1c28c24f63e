#pragma once

#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

// Holds a scene's or template's navigation mesh (the packer adds it with the mesh's data asset): the mesh
// is loaded while the component is enabled on an active object. Data that cannot be read logs an error
// and loads nothing.
class NavMeshSurface : public Component {
public:
    std::string_view TypeName() const override { return "NavMeshSurface"; }

    Ref<TextAsset> data;
    bool IsLoaded() const { return handle != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int handle = 0;
};

} // namespace Engine
