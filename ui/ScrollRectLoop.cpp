#include "ui/ScrollRectLoop.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "ui/ScrollRectLoopHorizontal.h"
#include "ui/ScrollRectLoopVertical.h"

void ScrollRectLoop::setNormalizedPosition(Engine::Vector2 value) {
    if (value.x == _normalizedPosition.x && value.y == _normalizedPosition.y) {
        return;
    }
    _normalizedPosition = value;
    onValueChanged.Invoke(value);
}

void ScrollRectLoop::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("ScrollRectLoopVertical") == nullptr) {
        R::RegisterType<ScrollRectLoopVertical>("ScrollRectLoopVertical");
    }
    if (R::Find("ScrollRectLoopHorizontal") == nullptr) {
        R::RegisterType<ScrollRectLoopHorizontal>("ScrollRectLoopHorizontal");
    }
}
