#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A list control that recycles its cells.
class ScrollRectLoop : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "ScrollRectLoop"; }

    // The cell most recently created for this list by the window manager.
    Engine::Ref<Engine::GameObject> tempNewCell;
};
