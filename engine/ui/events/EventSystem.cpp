/*
 * Tracks the enabled event systems, runs the latest one from the player loop, and holds the
 * selection and the UI raycast. Each loop step goes from the current system to the first active
 * input module on its object. Raycasts collect hits from all raycasters and sort them so the
 * front-most comes first.
 */
#include "engine/ui/events/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/ISelectHandler.h"
#include "engine/ui/events/PointerInputModule.h"

#include <algorithm>

namespace Engine {

namespace {

std::vector<Ref<EventSystem>> systems; // most recently enabled last
int processSystem = 0;

} // namespace

EventSystem* EventSystem::Current() {
    // Entries that are destroyed or no longer active are removed on each query, so the last one
    // left is the current system.
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s || !s->IsActiveAndEnabled(); });
    return systems.empty() ? nullptr : systems.back().Get();
}

void EventSystem::OnEnable() {
    // Removing first keeps a system in the list once and moves it to the end, which makes it
    // current.
    std::erase(systems, Ref<EventSystem>(this));
    systems.emplace_back(this);
    // One loop callback serves all event systems. It looks up the current one on each run, so it
    // needn't be replaced when that changes.
    if (!PlayerLoop::HasSystem(processSystem)) {
        processSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::UIEvents, [] {
            if (EventSystem* current = Current()) {
                current->Process();
            }
        });
    }
}

void EventSystem::OnDisable() {
    std::erase(systems, Ref<EventSystem>(this));
}

void EventSystem::Process() {
    for (auto* module : GetGameObject().GetComponents<PointerInputModule>()) {
        if (module->IsActiveAndEnabled()) {
            module->Process();
            // Only the first active module runs, and IsPointerOverGameObject picks its module in
            // the same way.
            return;
        }
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go, PointerEventData* data) {
    // `selecting` blocks re-entry: a selection change requested from within OnDeselect or OnSelect
    // is ignored.
    if (selecting || selected.Get() == go) {
        return;
    }
    selecting = true;
    PointerEventData none;
    PointerEventData& d = data != nullptr ? *data : none;
    // The old object is told while it is still the selected one, and the new one only after
    // `selected` has changed.
    ExecuteEvents::Execute<IDeselectHandler>(selected.Get(), d, &IDeselectHandler::OnDeselect);
    selected = go;
    ExecuteEvents::Execute<ISelectHandler>(go, d, &ISelectHandler::OnSelect);
    selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> results;
    // One walk of the UI per camera, shared by the raycasters that cast through it.
    std::vector<std::pair<Camera*, std::vector<UIDrawList::Target>>> targets;
    for (GraphicRaycaster* r : GraphicRaycaster::All()) {
        Camera* camera = nullptr;
        if (!r->EventCamera(camera)) {
            continue;
        }
        // A null camera is a key like any other, so the overlay raycasters share one walk too.
        auto it = std::ranges::find(targets, camera, &decltype(targets)::value_type::first);
        if (it == targets.end()) {
            it = targets.emplace(targets.end(), camera, GraphicRaycaster::Targets(camera, screen));
        }
        r->Raycast(screen, it->second, results);
    }
    // Overlays are drawn over every camera; later cameras over earlier ones; then draw order.
    std::ranges::stable_sort(results, [](const RaycastResult& a, const RaycastResult& b) {
        bool aOverlay = !a.camera, bOverlay = !b.camera;
        if (aOverlay != bOverlay) {
            return aOverlay;
        }
        if (!aOverlay && a.camera != b.camera) {
            // Greater depth sorts first.
            return a.camera->depth > b.camera->depth;
        }
        if (a.drawIndex != b.drawIndex) {
            // What is drawn later lies on top, so of draw indices 2 and 7 on the same camera, 7
            // comes first. Distance only settles equal indices.
            return a.drawIndex > b.drawIndex;
        }
        return a.distance < b.distance;
    });
    return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto* module : GetGameObject().GetComponents<PointerInputModule>()) {
        if (module->IsActiveAndEnabled()) {
            return module->IsPointerOverGameObject(pointerId);
        }
    }
    return false;
}

} // namespace Engine
