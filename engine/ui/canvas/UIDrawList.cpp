/*
 * Walks the object trees of all scenes and collects the enabled graphics into batches, one for
 * each root or override-sorting canvas. The batches are then sorted by layer and order and joined
 * into one list. Drawing and hit testing share this walk through templates, differing only in what
 * they store for a graphic. Because of that, a hit-test target can carry the index its graphic has
 * in the drawing list.
 */
#include "engine/ui/canvas/UIDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"

#include <algorithm>
#include <type_traits>

namespace Engine {

namespace {

template <class Entry> struct Batch {
    Canvas* canvas;
    int layer;
    int order;
    std::vector<Entry> items;
    int count = 0; // graphics walked, kept or not
};

// World canvases are drawn by every camera, camera canvases by the one they name, and overlay
// canvases only when there is no camera.
bool DrawnBy(Canvas& root, const Camera* camera) {
    RenderMode mode = root.EffectiveRenderMode();
    if (camera == nullptr) {
        return mode == RenderMode::ScreenSpaceOverlay;
    }
    return mode == RenderMode::WorldSpace ||
           (mode == RenderMode::ScreenSpaceCamera && root.worldCamera == camera);
}

// What a walk gathers: draw items, or hit-test targets with their owners.
struct Walker {
    const Camera* camera;
    bool (*owns)(const GameObject&); // null for draw items
    const UIDrawList::Keep* keep;    // likewise
};

// Depth first, parents before children. `current` is the index of the batch in use, or -1 outside
// a canvas, and both it and `owner` are passed by value, so changes reach the children but not the
// siblings.
template <class Entry>
void Walk(GameObject& go, const Walker& walker, int current, const GameObject* owner,
          std::vector<Batch<Entry>>& batches) {
    if (!go.ActiveSelf()) {
        return;
    }
    if (auto* canvas = go.GetComponent<Canvas>()) {
        // Returning here cuts off the whole subtree, nested canvases included.
        if (!canvas->IsEnabled()) {
            return;
        }
        if (canvas->IsRootCanvas() && !DrawnBy(*canvas, walker.camera)) {
            return;
        }
        if (canvas->IsRootCanvas() || canvas->overrideSorting) {
            batches.push_back({canvas, canvas->EffectiveSortingLayer(), canvas->EffectiveSortingOrder(), {}});
            // An index is kept instead of a pointer because deeper calls may grow the vector and
            // move the batches. A nested canvas without override sorting adds to the batch it was
            // given.
            current = static_cast<int>(batches.size()) - 1;
        }
        if (walker.owns != nullptr && walker.owns(go)) {
            owner = &go;
        }
    }
    // The layer test leaves out only this object's graphics; its children are still walked.
    if (current >= 0 && (walker.camera == nullptr || walker.camera->SeesLayer(go.Layer()))) {
        auto& batch = batches[static_cast<size_t>(current)];
        go.ForEachComponent<Graphic>([&](Graphic& g) {
            if (!g.IsEnabled()) {
                return;
            }
            // Counted before `keep` is asked, so rejected graphics still take up a place and the
            // indices agree with Build.
            const int index = batch.count++;
            if constexpr (std::is_same_v<Entry, UIDrawList::Item>) {
                const float alpha = g.InheritedAlpha();
                const Color c = g.Colour(), tint = g.CanvasRendererColor();
                batch.items.push_back(
                    {&g, batch.canvas, &g.MaterialForRendering(), alpha,
                     Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha)});
            } else if ((*walker.keep)(g, owner)) {
                batch.items.push_back({&g, batch.canvas, owner, index});
            }
        });
    }
    Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Walk(t.GetChild(i).GetGameObject(), walker, current, owner, batches);
    }
}

template <class Entry> std::vector<Entry> Gather(const Walker& walker) {
    std::vector<Batch<Entry>> batches;
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            Walk(*root, walker, -1, nullptr, batches);
        }
    }
    // The sort must be stable, as canvases with equal layer and order keep their hierarchy order.
    std::ranges::stable_sort(batches, [](const auto& a, const auto& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<Entry> out;
    std::size_t count = 0;
    for (const auto& b : batches) {
        count += b.items.size();
    }
    out.reserve(count);
    int offset = 0;
    for (auto& b : batches) {
        if constexpr (std::is_same_v<Entry, UIDrawList::Target>) {
            for (auto& target : b.items) {
                // Turns a place within the batch into a place in the whole list: after a first
                // batch of 3 walked graphics, index 1 in the second becomes 4.
                target.index += offset;
            }
        }
        // Adds the graphics walked, not those kept, to match the numbering in Walk.
        offset += b.count;
        out.insert(out.end(), b.items.begin(), b.items.end());
    }
    return out;
}

} // namespace

std::vector<UIDrawList::Item> UIDrawList::Build(const Camera* camera) {
    return Gather<Item>({camera, nullptr, nullptr});
}

std::vector<UIDrawList::Target> UIDrawList::BuildTargets(const Camera* camera,
                                                         bool (*owns)(const GameObject&), const Keep& keep) {
    return Gather<Target>({camera, owns, &keep});
}

} // namespace Engine
