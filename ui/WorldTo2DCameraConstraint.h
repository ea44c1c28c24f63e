#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "kits/constraints/TransformConstraint.h"

// Whether the offset's x and y are world units or viewport units.
enum class OFFSET_MODE { WorldSpace = 0, ViewportSpace = 1 };
// What the constraint does with an object whose target leaves the screen window.
enum class OFFSCREEN_MODE { Constrain = 0, Limit = 1, DoNothing = 2, AutoHide = 3 };
using OffScreenMode = OFFSCREEN_MODE;

// Keeps an object of the 2D UI over a world target, late in every frame: the target's viewport point in
// the world camera becomes the object's place in front of the UI camera. Off the screen window the object
// is placed anyway (Constrain), pinned to the window's edge (Limit), left where it is (DoNothing), or
// hidden by scale 0 with its effect players disabled until the target comes back (AutoHide; shown and
// hidden once per transition).
class WorldTo2DCameraConstraint : public TransformConstraint {
public:
    std::string_view TypeName() const override { return "WorldTo2DCameraConstraint"; }

    // The world camera; when none, the main camera of the loaded rig is taken and kept.
    Engine::Ref<Engine::Camera> targetCamera;
    // The 2D camera the object is placed for; without it nothing moves.
    Engine::Ref<Engine::Camera> orthoCamera;
    // x and y are added to the target's point (see offsetMode); z becomes the placed object's world z.
    Engine::Vector3 offset;
    OFFSET_MODE offsetMode = OFFSET_MODE::WorldSpace;
    // Viewport bounds on x and on y, exclusive.
    Engine::Vector2 offscreenThreasholdW{0, 1};
    Engine::Vector2 offscreenThreasholdH{0, 1};
    OFFSCREEN_MODE offScreenMode = OFFSCREEN_MODE::Constrain;
    // Scratch: the target's camera-space depth, written by whoever sorts the constrained objects.
    float floatZ = 0;

    // While set, the constraint does nothing at all.
    void SetScaleHide(bool value) { scaleHide = value; }
    bool IsScaleHide() const { return scaleHide; }
    bool IsHidden() const { return isHidden; }

protected:
    void OnConstraintUpdate(Engine::Transform& target) override;

private:
    // False when the object is to stay where it is this frame.
    bool HandleOffScreen(Engine::Vector3& viewport);
    void SetShown(bool shown);

    bool scaleHide = false;
    bool isHidden = false;
};
