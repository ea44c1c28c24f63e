#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine {

class Canvas;

// Finds the raycast-target graphics of its canvas under a screen point. Nested canvases with their own
// raycaster are left to it.
class GraphicRaycaster : public Behaviour {
public:
    std::string_view TypeName() const override { return "GraphicRaycaster"; }

    bool ignoreReversedGraphics = true;

    // Appends the hits at `screen`, unordered.
    void Raycast(Vector2 screen, std::vector<RaycastResult>& results) const;

    static std::vector<GraphicRaycaster*> All();

protected:
    void Awake() override;
};

} // namespace Engine
