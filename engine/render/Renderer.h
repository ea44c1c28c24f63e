#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ShadowCastingMode.h"

#include <memory>
#include <vector>

namespace Engine {

// What draws an object, as state: an enabled flag, a material list and the shadow switches.
class Renderer : public Component {
public:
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

    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

protected:
    Renderer() = default;

private:
    bool IsOwnCopy(const Material* m) const;

    bool enabled = true;
    std::vector<Ref<Material>> sharedMaterials;
    std::vector<std::shared_ptr<Material>> ownCopies;
};

} // namespace Engine
