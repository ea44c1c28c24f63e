#pragma once

#include "engine/core/Event.h"
#include "kits/touch/TouchControl.h"

// The floating on-screen joystick. While visible it takes the first finger that is down within one radius
// of its centre screen position and holds it until that finger lifts or the joystick is hidden. Its axis
// is (finger - centre) / radius, at most 1 long; an axis no longer than the dead zone counts as centred.
// Each frame the stick is held off centre it raises move with the axis; move start when it leaves the
// centre, move end when it comes back, is let go or is hidden. While no finger holds it, shown or not (the
// floating joystick hides between drags), the walking keys (W, A, S, D and the arrows, unless a text field
// has the keys) and a game controller's left stick (axes "Horizontal" and "Vertical") push it the same way.
class Joystick : public TouchControl {
public:
    std::string_view TypeName() const override { return "Joystick"; }
    // Makes the joystick and its settings storable in templates.
    static void RegisterFields();

    // Screen pixels.
    float radius = 100;
    // A fraction of the radius, 0..1.
    float deadZone = 0.1f;

    Engine::Event<Engine::Vector2> onMove;
    Engine::Event<> onMoveStart;
    Engine::Event<> onMoveEnd;
    // Removes the listeners of the three events, whoever added them.
    void RemoveAllListeners();

    Engine::Vector2 CenterScreenPosition() const { return center; }
    void SetCenterScreenPosition(Engine::Vector2 value) { center = value; }
    // Puts the centre on the joystick's own screen position, after the joystick has moved on its canvas.
    void Recenter();

    // The held finger's id; -1 for none.
    int Finger() const { return finger; }
    Engine::Vector2 Axis() const { return axis; }
    bool IsMoving() const { return moving; }

    void SetVisible(bool value) override;

protected:
    void Update() override;
    void OnDisable() override { Release(); }

private:
    void Release();
    // Moves the stick by the keys and the left stick; false when they leave it to the fingers.
    bool UpdateFromKeys();

    Engine::Vector2 center;
    Engine::Vector2 axis;
    int finger = -1;
    bool moving = false;
    bool keyDriven = false;
};
