/*
 * Collects layout and graphic rebuild requests and works them off in one cycle, run by the player
 * loop or on demand through PerformUpdate. The cycle raises the canvas event, sizes the root
 * canvases, rebuilds layout and then graphics, so each step sees the results of the one before.
 * Layout roots and graphics have queues of their own beside those for general canvas elements.
 * While a phase runs, its flag makes the matching register calls refuse new entries.
 */
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/ICanvasElement.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

std::vector<Ref<RectTransform>> layoutQueue;
std::vector<Ref<Graphic>> graphicQueue;
std::vector<Ref<Component>> layoutElements;
std::vector<Ref<Component>> graphicElements;
int updateSystem = 0;

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

// A queue's items while they are worked on: they move into a kept buffer, whose old contents (none) and
// capacity go back to the queue, so a warm frame allocates nothing.
template <class T, class F> void Drain(std::vector<Ref<T>>& queue, F&& work) {
    static ScratchBuffers<std::vector<Ref<T>>> buffers;
    auto items = buffers.Take();
    // The swap empties the queue before the work starts, so the list being iterated is not the one
    // that register calls append to.
    items->swap(queue);
    work(*items);
}

template <class T> void AddOnce(std::vector<Ref<T>>& queue, T& item) {
    if (std::ranges::find(queue, Ref<T>(&item)) == queue.end()) {
        queue.emplace_back(&item);
    }
}

// Tells the caller whether the item is new; a duplicate keeps its first position and returns
// false.
template <class T> bool QueueOnce(std::vector<Ref<T>>& queue, T& item) {
    if (std::ranges::find(queue, Ref<T>(&item)) != queue.end()) {
        return false;
    }
    queue.emplace_back(&item);
    return true;
}

// Runs the stages on each live element of the queue, then `done` on each.
void RunElements(std::vector<Ref<Component>>& queue, std::initializer_list<CanvasUpdate> stages,
                 void (ICanvasElement::*done)()) {
    Drain(queue, [&](std::vector<Ref<Component>>& elements) {
        // Stages form the outer loop, so all elements finish one stage before any enters the next.
        // Layout can therefore rely on every element's Prelayout.
        for (CanvasUpdate stage : stages) {
            for (auto& c : elements) {
                // The reference is read again at each stage because a Rebuild may destroy another
                // element; a null pointer makes the cast yield null and the element is passed
                // over.
                if (auto* e = dynamic_cast<ICanvasElement*>(c.Get())) {
                    e->Rebuild(stage);
                }
            }
        }
        for (auto& c : elements) {
            if (auto* e = dynamic_cast<ICanvasElement*>(c.Get())) {
                (e->*done)();
            }
        }
    });
}

} // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component& element) {
    // False has three causes: layout is being rebuilt, the component is no ICanvasElement, or it
    // is queued already.
    return !rebuildingLayout && dynamic_cast<ICanvasElement*>(&element) != nullptr &&
           QueueOnce(layoutElements, element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component& element) {
    return !rebuildingGraphics && dynamic_cast<ICanvasElement*>(&element) != nullptr &&
           QueueOnce(graphicElements, element);
}

// Removes waiting entries only. Elements of a running pass were moved out by Drain and stay in
// that pass.
void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Component& element) {
    std::erase(layoutElements, Ref<Component>(&element));
    std::erase(graphicElements, Ref<Component>(&element));
}

Event<>& CanvasUpdateRegistry::LayoutComplete() {
    static Event<> event;
    return event;
}

Event<>& CanvasUpdateRegistry::GraphicUpdateComplete() {
    static Event<> event;
    return event;
}

void CanvasUpdateRegistry::RegisterLayoutRoot(RectTransform& root) {
    if (!rebuildingLayout) {
        AddOnce(layoutQueue, root);
    }
}

void CanvasUpdateRegistry::RegisterGraphicForRebuild(Graphic& graphic) {
    // The graphic's own mark stands for a search of the queue, which a UI of many graphics cannot afford.
    if (!rebuildingGraphics && !graphic.queuedForRebuild) {
        graphic.queuedForRebuild = true;
        graphicQueue.emplace_back(&graphic);
    }
}

void CanvasUpdateRegistry::EnsureScheduled() {
    // Asking the loop itself, not a local flag, adds the system again if the loop no longer has
    // it.
    if (!PlayerLoop::HasSystem(updateSystem)) {
        updateSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::UILayout, [] { PerformUpdate(); });
    }
}

void CanvasUpdateRegistry::PerformUpdate() {
    Canvas::SendWillRenderCanvases();
    Canvas::ForEachActiveCanvas([](Canvas& canvas) {
        if (!canvas.IsRootCanvas()) {
            return;
        }
        // The scaler goes first because UpdateCanvasRect divides by the factor it sets.
        if (auto* scaler = canvas.GetGameObject().GetComponent<CanvasScaler>();
            scaler && scaler->IsEnabled()) {
            scaler->Handle();
        }
        canvas.UpdateCanvasRect();
    });

    // Blocks layout requests only: graphics that layout changes can still queue themselves and are
    // rebuilt later in this same cycle.
    rebuildingLayout = true;
    Drain(layoutQueue, [](std::vector<Ref<RectTransform>>& layouts) {
        // Dead references must go before the sort, whose projection dereferences each one.
        std::erase_if(layouts, [](const Ref<RectTransform>& rt) { return !rt; });
        if (layouts.size() > 1) {
            // Parents come before children, whose space depends on them: depths 2, 0, 1 run as 0,
            // 1, 2. Equal depths keep their order of registration.
            std::ranges::stable_sort(layouts, {},
                                     [](const Ref<RectTransform>& rt) { return Depth(rt->GetTransform()); });
        }
        for (auto& rt : layouts) {
            // Checked again because an earlier rebuild may have destroyed this root. Inactive
            // roots are dropped, not kept for later.
            if (rt && rt->GetGameObject().ActiveInHierarchy()) {
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
            }
        }
    });
    RunElements(layoutElements, {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout},
                &ICanvasElement::LayoutComplete);
    rebuildingLayout = false;
    // The flag is already down, so layout requested by a handler waits for the next cycle, while a
    // graphic it registers is still drawn in this one.
    LayoutComplete().Invoke();

    rebuildingGraphics = true;
    Drain(graphicQueue, [](std::vector<Ref<Graphic>>& graphics) {
        // Clears the marks of inactive graphics too, although the next loop skips them; a mark
        // left set would make RegisterGraphicForRebuild ignore that graphic from then on.
        for (auto& g : graphics) {
            if (Graphic* live = g.Get()) {
                live->queuedForRebuild = false;
            }
        }
        for (auto& g : graphics) {
            if (g && g->IsActiveAndEnabled()) {
                g->Rebuild();
            }
        }
    });
    RunElements(graphicElements, {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender},
                &ICanvasElement::GraphicUpdateComplete);
    rebuildingGraphics = false;
    GraphicUpdateComplete().Invoke();
}

} // namespace Engine
