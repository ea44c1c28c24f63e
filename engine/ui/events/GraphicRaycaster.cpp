#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UIDrawList.h"

#include <algorithm>

namespace Engine {

namespace {

std::vector<Ref<GraphicRaycaster>> raycasters;

const GraphicRaycaster* OwnerOf(const GameObject& go) {
    for (const Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& g = t->GetGameObject();
        if (g.GetComponent<Canvas>() != nullptr) {
            if (auto* r = g.GetComponent<GraphicRaycaster>()) {
                return r;
            }
        }
    }
    return nullptr;
}

} // namespace

void GraphicRaycaster::Awake() {
    if (std::ranges::find(raycasters, Ref<GraphicRaycaster>(this)) == raycasters.end()) {
        raycasters.emplace_back(this);
    }
}

std::vector<GraphicRaycaster*> GraphicRaycaster::All() {
    std::erase_if(raycasters, [](const Ref<GraphicRaycaster>& r) { return !r; });
    std::vector<GraphicRaycaster*> out;
    for (auto& r : raycasters) {
        if (r->IsActiveAndEnabled()) {
            out.push_back(r.Get());
        }
    }
    return out;
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        return;
    }
    Camera* camera = canvas->EventCamera();
    Vector3 cameraForward = camera != nullptr ? camera->GetTransform().Forward() : Vector3::Forward();
    auto items = UIDrawList::Build(camera);
    for (size_t i = 0; i < items.size(); ++i) {
        Graphic& g = *items[i].graphic;
        if (OwnerOf(g.GetGameObject()) != this || !g.Raycast(screen, camera)) {
            continue;
        }
        const Transform& t = g.GetTransform();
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
            distance = Vector3::Dot(*hit - camera->GetTransform().Position(), cameraForward);
            if (distance < 0) {
                continue;
            }
        }
        results.push_back({Ref<GameObject>(&g.GetGameObject()), Ref<Camera>(camera), distance,
                           static_cast<int>(i), items[i].canvas->EffectiveSortingLayer(),
                           items[i].canvas->EffectiveSortingOrder(), *hit, screen});
    }
}

} // namespace Engine
