#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/spline/TrackRelativeMode.h"

class Spline;
class SplineController;

namespace BrixFramework {

class TrackControllerNode;

// Places the frame a camera track runs in: the world origin, the target point, or the battle centre; in
// player-lock mode the frame follows the target's position (not its rotation) every frame.
class RunTrackHelper : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "RunTrackHelper"; }

    // Places the node's frame by the spline's mode, puts the node's root on the main camera and gives the
    // spline to the controller; a look-around on the frame is switched off. `reTarget` is not used.
    void InitRunTrackHelper(SplineController* sc, Spline* cs, TrackControllerNode& node,
                            Engine::Transform* targetPoint, Engine::Transform* relativePoint, bool reTarget);

    Engine::Ref<Engine::GameObject> relativeGo;
    Engine::Ref<Engine::Transform> target;
    TrackRelativeMode positionMode = TrackRelativeMode::WorldMode;

protected:
    void Update() override;
};

} // namespace BrixFramework
