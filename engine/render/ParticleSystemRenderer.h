#pragma once

#include "engine/render/RenderGeometry.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleSystem;

enum class ParticleSystemRenderMode {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3
};
enum class ParticleSystemSortMode { None = 0, Distance = 1, OldestInFront = 2, YoungestInFront = 3 };

// The renderer of the particle system on the same object: one quad a particle with its first material,
// built for each camera: facing the camera (billboard), stretched along the particle's velocity, lying
// flat facing up (horizontal) or upright facing the camera (vertical). A quad is the particle's size
// across (stretched: `lengthScale` sizes plus `velocityScale` times its speed long), its start colour
// times the colour over its life.
class ParticleSystemRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "ParticleSystemRenderer"; }

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;
    float lengthScale = 2;
    float velocityScale = 0;

    // The particles' bounds while there are any.
    Bounds WorldBounds() const override;
    const RenderGeometry* BuildGeometry(const Camera& camera) override;
    const RenderGeometry* DrawnGeometry() const override { return &geometry; }

private:
    ParticleSystem* System() const;

    RenderGeometry geometry;
    std::vector<std::uint32_t> order;
};

} // namespace Engine
