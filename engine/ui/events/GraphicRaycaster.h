#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/canvas/UIDrawList.h"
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
    // The same over the targets at `screen` of this raycaster's event camera, which raycasters of one camera
    // share.
    void Raycast(Vector2 screen, const std::vector<UIDrawList::Target>& targets,
                 std::vector<RaycastResult>& results) const;
    // The raycast-target graphics the camera (null for overlays) draws whose rectangles hold the screen
    // point, each with the object of its raycaster and its place in the camera's draw order.
    static std::vector<UIDrawList::Target> Targets(const Camera* camera, Vector2 screen);
    // The camera whose targets Raycast takes, null for overlays; whether there is a canvas to cast into.
    bool EventCamera(Camera*& camera) const;

    static std::vector<GraphicRaycaster*> All();

protected:
    void Awake() override;
};

} // namespace Engine
