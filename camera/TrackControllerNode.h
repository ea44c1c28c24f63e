#pragma once

#include "camera/BaseControllerNode.h"
#include "engine/core/Ref.h"
#include "kits/spline/SplineController.h"

#include <functional>
#include <string>

namespace BrixFramework {

class RunTrackHelper;

// A node that moves the camera along a track: a template holding a spline, hung under the node's own
// "TrackRoot" and run once by the spline controller under the node's camera object. At the end the
// camera goes to the script's end callback, or back to the default node over the track's return time.
// A preview track places the camera at a chosen position on the spline without playing it.
class TrackControllerNode : public BaseControllerNode {
public:
    using EndCallback = std::function<void()>;

    TrackControllerNode(std::string templatePath, int index);

    void LoadTemplateFinish() override;
    void active(Engine::Transform* preNodeTransform, float fixedTime) override;
    // Keeps the node object active whatever `active` says.
    void SetNodeActive(bool active) override;
    // Also destroys the track root with the track.
    void OnDestroy() override;

    // Loads the track (again only for another path) and starts a run.
    void prepareTrackSpline(const std::string& trackPath, EndCallback endCallbackAction,
                            Engine::Transform* trigger, bool editorMode, bool autoPlay, bool reTarget,
                            bool keepPos);
    void InitSpCamera(bool editorMode, bool autoPlay, bool reTarget, bool keepPos);
    void playTrackSplineIfNot();
    // Stops the controller and destroys the track object; the path is kept.
    void DestroyTrack();
    // The track root takes the world pose of `tf`.
    void SetRelativeGoPos(Engine::Transform* tf);

    void PreviewTrackInit(const std::string& trackPath, Engine::Transform* trigger, float initTF);
    void PreviewTrackSet(float tf);
    void PreviewTrackWarp(float deltaTF);

    void OnSpReachEnd();

    SplineController* Controller() const { return sc.Get(); }
    Engine::GameObject* TrackGo() const { return trackGo.Get(); }
    Engine::GameObject* TrackRoot() const { return trackRoot.Get(); }
    const std::string& NowTrackPath() const { return nowTrackPath; }

    Engine::Ref<Engine::GameObject> relativeGo;

private:
    // Loads `trackPath` as the track object; false when it gives no clone.
    bool LoadTrack(const std::string& trackPath);
    void PreviewTrackLoadCb(float initTF);
    // The spline under the track object, the track put under the track root at zero pose and the frame
    // placed by the helper.
    ::Spline* AttachTrack();

    Engine::Ref<SplineController> sc;
    std::string nowTrackPath;
    Engine::Ref<Engine::GameObject> trackGo;
    Engine::Ref<Engine::Transform> targetPoint;
    Engine::Ref<Engine::GameObject> trackRoot;
    Engine::Ref<Engine::Transform> relativePoint;
    EndCallback endCallback;
    Engine::Ref<RunTrackHelper> rch;
};

} // namespace BrixFramework
