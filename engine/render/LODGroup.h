#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

#include <vector>

namespace Engine {

class Camera;
class Renderer;

// One level of detail: shown while the group's height on screen, relative to the screen height, is at
// least the transition height.
struct LOD {
    float screenRelativeTransitionHeight = 0;
    std::vector<Ref<Renderer>> renderers;
};

// Levels of detail of an object: for each camera, the renderers of the level that fits the group's
// screen height are drawn and those of the other levels culled; below the last level none is drawn.
class LODGroup : public Behaviour {
public:
    std::string_view TypeName() const override { return "LODGroup"; }

    // Enabled groups on active objects.
    static std::vector<LODGroup*> All();

    void SetLODs(std::vector<LOD> value) { lods = std::move(value); }
    const std::vector<LOD>& GetLODs() const { return lods; }
    int LodCount() const { return static_cast<int>(lods.size()); }
    // Forces a level for every camera; -1 returns to the screen-height rule.
    void ForceLOD(int index) { forcedLevel = index; }

    // The group's height on the camera's screen, relative to the screen height (times the quality's
    // LOD bias).
    float RelativeHeight(const Camera& camera) const;
    // The level shown to the camera, or -1 for none.
    int ActiveLevel(const Camera& camera) const;
    // Whether the group hides `renderer` from the camera (it belongs to a level not shown).
    bool Hides(const Renderer& renderer, const Camera& camera) const;

    // The group's centre in its object's space and its world-space size.
    Vector3 localReferencePoint;
    float size = 1;

protected:
    void OnEnable() override;

private:
    std::vector<LOD> lods;
    int forcedLevel = -1;
};

} // namespace Engine
