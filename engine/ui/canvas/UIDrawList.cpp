#include "engine/ui/canvas/UIDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"

#include <algorithm>

namespace Engine {

namespace {

struct Batch {
    Canvas* canvas;
    int layer;
    int order;
    std::vector<UIDrawList::Item> items;
};

bool DrawnBy(Canvas& root, const Camera* camera) {
    RenderMode mode = root.EffectiveRenderMode();
    if (camera == nullptr) {
        return mode == RenderMode::ScreenSpaceOverlay;
    }
    return mode == RenderMode::WorldSpace ||
           (mode == RenderMode::ScreenSpaceCamera && root.worldCamera == camera);
}

void Walk(GameObject& go, const Camera* camera, int current, std::vector<Batch>& batches) {
    if (!go.ActiveSelf()) {
        return;
    }
    if (auto* canvas = go.GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) {
            return;
        }
        if (canvas->IsRootCanvas() && !DrawnBy(*canvas, camera)) {
            return;
        }
        if (canvas->IsRootCanvas() || canvas->overrideSorting) {
            batches.push_back({canvas, canvas->EffectiveSortingLayer(), canvas->EffectiveSortingOrder(), {}});
            current = static_cast<int>(batches.size()) - 1;
        }
    }
    if (current >= 0 && (camera == nullptr || camera->SeesLayer(go.Layer()))) {
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (g->IsEnabled()) {
                const float alpha = g->InheritedAlpha();
                const Color c = g->Colour(), tint = g->CanvasRendererColor();
                batches[static_cast<size_t>(current)].items.push_back(
                    {g, batches[static_cast<size_t>(current)].canvas, &g->MaterialForRendering(), alpha,
                     Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha)});
            }
        }
    }
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Walk(t.GetChild(i).GetGameObject(), camera, current, batches);
    }
}

} // namespace

std::vector<UIDrawList::Item> UIDrawList::Build(const Camera* camera) {
    std::vector<Batch> batches;
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            Walk(*root, camera, -1, batches);
        }
    }
    std::ranges::stable_sort(batches, [](const Batch& a, const Batch& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<Item> out;
    for (auto& b : batches) {
        out.insert(out.end(), b.items.begin(), b.items.end());
    }
    return out;
}

} // namespace Engine
