#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine {

class PointerEventData;

// Routes input to UI objects once a frame through the input module on its object, and keeps the
// selected object. The most recently enabled one is current.
class EventSystem : public Behaviour {
public:
    std::string_view TypeName() const override { return "EventSystem"; }

    static EventSystem* Current();

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    // Deselects the old object and selects the new one, telling both.
    void SetSelectedGameObject(GameObject* go, PointerEventData* data = nullptr);
    bool AlreadySelecting() const { return selecting; }

    // Every UI object under the screen point, front-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // Whether the pointer (any, for -1) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Runs the first enabled input module on this object.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> selected;
    bool selecting = false;
};

} // namespace Engine
