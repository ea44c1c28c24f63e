#pragma once

#include "engine/ui/events/PointerInputModule.h"

namespace Engine {

// Touches when there are any, otherwise the mouse with its three buttons and wheel; then the keyboard's
// navigation for the selected object: arrow keys as move events, Return or Space as submit, Escape as
// cancel.
class StandaloneInputModule : public PointerInputModule {
public:
    std::string_view TypeName() const override { return "StandaloneInputModule"; }

    // Moves per second while an arrow key is held, after the first repeat.
    float inputActionsPerSecond = 10;
    // Seconds an arrow key is held before the move repeats.
    float repeatDelay = 0.5f;

    void Process() override;

protected:
    void ProcessTouches();
    void ProcessMouse();
    // The selected object's per-frame update; true when it used the event.
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();

private:
    // The arrow keys held as a vector: -1, 0 or 1 on each axis.
    static Vector2 RawMoveVector();

    float prevActionTime = 0;
    Vector2 lastMoveVector;
    int consecutiveMoveCount = 0;
};

} // namespace Engine
