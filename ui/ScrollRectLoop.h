#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/ui/events/UIEvent.h"

// A list control that recycles its cells.
class ScrollRectLoop : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ScrollRectLoop"; }

    // The cell most recently created for this list by the window manager.
    Engine::Ref<Engine::GameObject> tempNewCell;

    // A cell was given an entry: (entry index, the cell or none when the pool had none).
    Engine::UIEvent<int, Engine::GameObject*> onCellChanged;
    // The scroll position changed.
    Engine::UIEvent<Engine::Vector2> onValueChanged;

    Engine::Vector2 normalizedPosition() const { return _normalizedPosition; }
    // Moves the scroll position; a change is reported through `onValueChanged`.
    void setNormalizedPosition(Engine::Vector2 value);

    // Switches dragging of the list on or off; content and position stay.
    void SetEnableTouch(bool value) { touchEnabled = value; }
    bool IsTouchEnabled() const { return touchEnabled; }

    // Registers the template types of the list's two forms; safe to call more than once.
    static void RegisterFields();

private:
    Engine::Vector2 _normalizedPosition;
    bool touchEnabled = true;
};
