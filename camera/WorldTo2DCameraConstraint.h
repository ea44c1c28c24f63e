#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"

// What the constraint does with an object whose target leaves the screen.
enum class OFFSCREEN_MODE { Constrain = 0, Limit = 1, DoNothing = 2, AutoHide = 3 };
using OffScreenMode = OFFSCREEN_MODE;

// Keeps an object of the 2D UI over a world target, late in every frame. In AutoHide mode the object is
// shown (scale 1, effect players enabled) while the target is in front of the world camera and inside
// the viewport thresholds, and hidden (scale 0, effect players stopped and disabled) otherwise.
class WorldTo2DCameraConstraint : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "WorldTo2DCameraConstraint"; }

    Engine::Ref<Engine::Transform> target;
    // The world camera; when none, the main camera of the loaded rig is taken each frame.
    Engine::Ref<Engine::Camera> targetCamera;
    // The 2D camera the object is placed for.
    Engine::Ref<Engine::Camera> orthoCamera;
    // x and y are added to the target's world position; z becomes the placed object's world z.
    Engine::Vector3 offset;
    // Viewport bounds on x and on y.
    Engine::Vector2 offscreenThreasholdW{0, 1};
    Engine::Vector2 offscreenThreasholdH{0, 1};
    OFFSCREEN_MODE offScreenMode = OFFSCREEN_MODE::Constrain;
    // Scratch: the target's camera-space depth, written by whoever sorts the constrained objects.
    float floatZ = 0;

    // While set, the constraint does nothing at all.
    void SetScaleHide(bool value) { scaleHide = value; }
    bool IsScaleHide() const { return scaleHide; }

protected:
    void LateUpdate() override;

private:
    // Moves the object to the 2D camera's world point of `viewport`, at the offset's z.
    void Place(Engine::Camera& ortho, Engine::Vector3 viewport);
    void Hide();

    bool scaleHide = false;
};
