#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/AxisEventData.h"
#include "engine/ui/events/PointerEventData.h"

#include <map>

namespace Engine {

class EventSystem;

// The pointer state machine shared by the input modules: press, potential drag, drag past the threshold,
// drag, drop, release, click, and enter and exit as pointers move.
class PointerInputModule : public Behaviour {
public:
    virtual void Process() = 0;
    // The state of a pointer that is down or hovering, or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId) const;
    // The direction of a move vector: none inside the dead zone, else along its larger component.
    static MoveDirection DetermineMoveDirection(Vector2 move, float deadZone);

protected:
    PointerEventData& PointerData(int pointerId);
    void RemovePointerData(int pointerId) { pointers.erase(pointerId); }
    // Moves the pointer to `position` and casts it into the scene.
    void UpdatePointer(PointerEventData& data, Vector2 position, bool pressedNow);
    // The same with the cast already made, for pointers that share a position.
    static void UpdatePointer(PointerEventData& data, Vector2 position, bool pressedNow,
                              const RaycastResult& hit);
    // The front-most UI object under the screen point.
    RaycastResult FirstRaycast(Vector2 position) const;
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool leavesOnRelease);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    // A fresh move event for the vector.
    AxisEventData& GetAxisEventData(Vector2 move, float deadZone);
    EventSystem& System() const;

private:
    void DeselectIfSelectionChanged(GameObject* currentOverGo, PointerEventData& data);
    std::map<int, PointerEventData> pointers;
    AxisEventData axisData;
};

} // namespace Engine
