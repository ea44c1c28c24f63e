/*
 * Turns a screen point into hits on canvas graphics, in two stages. Targets walks what one camera
 * draws and keeps the raycast-target graphics whose rectangles hold the point; Raycast then
 * narrows that list to the graphics this raycaster owns, tests their shape, facing and depth, and
 * appends a result for each survivor. The first stage depends only on the camera and the point, so
 * raycasters with the same camera can work from one list. Raycasters enter a file-wide registry in
 * Awake, and All reads it.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UIDrawList.h"

#include <algorithm>
#include <optional>

namespace Engine {

namespace {

// Disabled raycasters stay in here and are skipped by All, so enabling one again needs no new
// registration.
std::vector<Ref<GraphicRaycaster>> raycasters;

// The graphics of a canvas belong to the nearest canvas at or above them that has a raycaster.
bool HasRaycaster(const GameObject& go) {
    return go.GetComponent<GraphicRaycaster>() != nullptr;
}

} // namespace

void GraphicRaycaster::Awake() {
    // The search keeps a raycaster from being listed twice, and so from being cast twice, if Awake
    // runs again.
    if (std::ranges::find(raycasters, Ref<GraphicRaycaster>(this)) == raycasters.end()) {
        raycasters.emplace_back(this);
    }
}

std::vector<GraphicRaycaster*> GraphicRaycaster::All() {
    // Dead references must go first, because the loop below dereferences each entry.
    std::erase_if(raycasters, [](const Ref<GraphicRaycaster>& r) { return !r; });
    std::vector<GraphicRaycaster*> out;
    for (auto& r : raycasters) {
        if (r->IsActiveAndEnabled()) {
            out.push_back(r.Get());
        }
    }
    return out;
}

std::vector<UIDrawList::Target> GraphicRaycaster::Targets(const Camera* camera, Vector2 screen) {
    // The rectangle test as the walk reaches each graphic, siblings sharing their parent's part of it.
    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screen);
    std::optional<RectTransformUtility::ParentFrame> frame;
    return UIDrawList::BuildTargets(camera, &HasRaycaster, [&](const Graphic& g, const GameObject* owner) {
        // A graphic with no raycaster at or above it can never be hit, so it is dropped before the
        // costlier rectangle test.
        if (owner == nullptr || !g.raycastTarget) {
            return false;
        }
        const Transform* parent = g.GetTransform().Parent();
        // Only the last parent's frame is kept. Two siblings in a row share it; a graphic of
        // another parent between them makes it be computed again. The separate test for an empty
        // frame matters because a null parent is also a legal value to compare.
        if (!frame || frame->parent != parent) {
            frame = RectTransformUtility::FrameOf(parent);
        }
        return RectTransformUtility::RectangleContainsScreenPoint(g.GetRectTransform(), ray, *frame);
    });
}

bool GraphicRaycaster::EventCamera(Camera*& camera) const {
    Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        // On failure `camera` is left as it was. Callers must look at the returned bool, since a
        // null camera with true means an overlay.
        return false;
    }
    camera = canvas->EventCamera();
    return true;
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const {
    if (Camera* camera = nullptr; EventCamera(camera)) {
        Raycast(screen, Targets(camera, screen), results);
    }
}

void GraphicRaycaster::Raycast(Vector2 screen, const std::vector<UIDrawList::Target>& targets,
                               std::vector<RaycastResult>& results) const {
    Camera* camera = nullptr;
    // Of two raycasters on one object the first owns the canvas.
    if (!EventCamera(camera) || GetGameObject().GetComponent<GraphicRaycaster>() != this) {
        return;
    }
    // An overlay has no camera, so the world's forward axis serves as the viewing direction.
    Vector3 cameraForward = camera != nullptr ? camera->GetTransform().Forward() : Vector3::Forward();
    for (const UIDrawList::Target& target : targets) {
        Graphic& g = *target.graphic;
        // A shared list also holds graphics of other raycasters. The rectangle was already tested
        // in Targets, so this adds the graphic's own test.
        if (target.owner != &GetGameObject() || !g.Raycast(screen, camera)) {
            continue;
        }
        const Transform& t = g.GetTransform();
        // A graphic facing with the camera gives 1 and passes; one turned half round gives -1, and
        // one seen edge-on gives 0, and both are dropped.
        if (ignoreReversedGraphics && Vector3::Dot(cameraForward, t.Forward()) <= 0) {
            continue;
        }
        auto hit =
            RectTransformUtility::ScreenPointToWorldPointInRectangle(g.GetRectTransform(), screen, camera);
        if (!hit) {
            continue;
        }
        float distance = 0;
        if (camera != nullptr) {
            // Depth along the view axis, not the straight-line distance: with the camera at z -10
            // looking along +z, a hit at x 3, z 5 is 15 away. A negative depth lies behind the
            // camera. Overlay hits keep 0.
            distance = Vector3::Dot(*hit - camera->GetTransform().Position(), cameraForward);
            if (distance < 0) {
                continue;
            }
        }
        // The values follow the field order of RaycastResult. Index, layer and order are
        // neighbouring ints there, so swapping them could go unnoticed by the compiler.
        results.push_back({Ref<GameObject>(&g.GetGameObject()), Ref<Camera>(camera), distance, target.index,
                           target.canvas->EffectiveSortingLayer(), target.canvas->EffectiveSortingOrder(),
                           *hit, screen});
    }
}

} // namespace Engine
