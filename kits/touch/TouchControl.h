#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"

#include <optional>
#include <string_view>

namespace Engine {
class Canvas;
class RectTransform;
} // namespace Engine

// Base of the on-screen touch controls: a UI object with a visibility flag, placed on its root canvas.
class TouchControl : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TouchControl"; }

    bool IsVisible() const { return visible; }
    virtual void SetVisible(bool value) { visible = value; }

    // The root of the canvases above the control; null when it is not on a canvas.
    Engine::Canvas* RootCanvas() const;
    Engine::RectTransform& Rect() const;

    // A screen point as a local point of the root canvas's rectangle, seen through the canvas's camera
    // (none for an overlay); empty off a canvas or when the point's ray misses the canvas plane.
    std::optional<Engine::Vector2> ScreenToCanvasPoint(Engine::Vector2 screen) const;
    // The screen point of the control's world position, seen through the root canvas's camera.
    std::optional<Engine::Vector2> ScreenPosition() const;

private:
    bool visible = true;
};
