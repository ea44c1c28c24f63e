#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ShadowCastingMode.h"

#include <memory>
#include <vector>

namespace Engine {

class Camera;
struct RenderGeometry;

// What draws an object, as state: an enabled flag, a material list, bounds, sorting, lightmap placement,
// a property block and the shadow switches.
class Renderer : public Component {
public:
    // Renderers on active objects, enabled or not, in the order they first became active.
    static std::vector<Renderer*> All();

    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value);

    // The assigned materials, shared with every other user of the same assets; slots may be empty.
    const std::vector<Ref<Material>>& SharedMaterials() const { return sharedMaterials; }
    void SetSharedMaterials(std::vector<Ref<Material>> value) { sharedMaterials = std::move(value); }
    // The first slot, or null.
    Material* SharedMaterial() const;
    // Replaces the first slot, adding one to an empty list.
    void SetSharedMaterial(Material* value);

    // This renderer's own copies ("<name> (Instance)"), made on first access to each shared slot and then
    // assigned in its place, so later reads and the shared list return the same copies.
    std::vector<Material*> Materials();
    // The first of Materials(), or null.
    Material* GetMaterial();

    // Replaces every slot with the given materials.
    void SetMaterials(const std::vector<Material*>& value);

    // The override values it draws with; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }
    void GetPropertyBlock(MaterialPropertyBlock& into) const { into = propertyBlock; }
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }

    // Bounds in the object's space; the world bounds enclose them after the object's transform.
    Bounds localBounds;
    virtual Bounds WorldBounds() const;
    // Whether a camera drew it in the last rendered frame.
    bool IsVisible() const;
    // The mesh it draws, or null.
    virtual const Mesh* DrawnMesh() const { return nullptr; }
    // Renderers that build their triangles for each camera (particles, lines, trails) do so here, once a
    // render before its draws; the result stays readable through DrawnGeometry until the next build.
    virtual const RenderGeometry* BuildGeometry(const Camera& /*camera*/) { return nullptr; }
    virtual const RenderGeometry* DrawnGeometry() const { return nullptr; }

    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    // The entry of the lightmap table it reads (-1: none) and where its texels lie in it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    int realtimeLightmapIndex = -1;

protected:
    Renderer() = default;
    void OnEnable() override;

private:
    bool IsOwnCopy(const Material* m) const;

    friend class RenderDriver;

    bool enabled = true;
    // In the list of renderers All() reads; a renderer joins it once, on its first enable.
    bool listed = false;
    int renderedFrame = -1;
    MaterialPropertyBlock propertyBlock;
    std::vector<Ref<Material>> sharedMaterials;
    std::vector<std::shared_ptr<Material>> ownCopies;
};

} // namespace Engine
