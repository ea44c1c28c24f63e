/*
 * Loads a track object, hangs it under a root of its own and lets a spline controller run along it
 * or sit at a chosen point. A run goes from prepareTrackSpline through InitSpCamera and
 * AttachTrack, and finishes in OnSpReachEnd. A preview shares the loading and attaching but sets
 * no end listener and does not play automatically. Both need the controller found by
 * LoadTemplateFinish, so the template must be loaded first.
 */
#include "camera/TrackControllerNode.h"

#include "camera/BrixCameraManager.h"
#include "camera/RunTrackHelper.h"
#include "kits/spline/Spline.h"
#include "kits/spline/SplineController.h"

namespace BrixFramework {

TrackControllerNode::TrackControllerNode(std::string templatePath, int index)
    : BaseControllerNode(std::move(templatePath), index) {
    nodeType = CameraControllerNodeType::TrackController;
    // Created with the node rather than with a track, so it outlasts track changes and keeps its
    // pose between them.
    trackRoot = &Engine::GameObject::Create("TrackRoot");
}

void TrackControllerNode::LoadTemplateFinish() {
    // The whole clone is the frame, while the controller is searched for under the inner child
    // when there is one. Moving the frame therefore carries the controller's object along.
    relativeGo = cloneGo;
    if (Engine::GameObject* inner = Child(cloneGo.Get(), "ControllerGo")) {
        nodeGo = inner;
    }
    if (Engine::GameObject* go = nodeGo.Get()) {
        sc = go->GetComponentInChildren<SplineController>(true);
    }
    if (SplineController* c = sc.Get()) {
        // Stays off until a run enables it.
        c->SetEnabled(false);
    }
}

void TrackControllerNode::active(Engine::Transform* preNodeTransform, float fixedTime) {
    BaseControllerNode::active(preNodeTransform, fixedTime);
    Engine::Transform* root = GetRoot();
    if (preNodeTransform != nullptr && root != nullptr) {
        root->SetPosition(preNodeTransform->Position());
        root->SetRotation(preNodeTransform->Rotation());
    }
}

void TrackControllerNode::SetNodeActive(bool /*active*/) {
    BaseControllerNode::SetNodeActive(true);
}

void TrackControllerNode::OnDestroy() {
    // The controller outlives this node until the end of the frame: it must not call back.
    if (SplineController* c = sc.Get()) {
        c->ClearEndReached();
    }
    BaseControllerNode::OnDestroy();
    Engine::Object::Destroy(trackRoot.Get());
}

bool TrackControllerNode::LoadTrack(const std::string& trackPath) {
    // The path is recorded even if loading fails, so a matching path alone does not prove that a
    // track is present; prepareTrackSpline also tests trackGo.
    nowTrackPath = trackPath;
    Engine::GameObject* clone = LoadClone(trackPath);
    trackGo = clone;
    return clone != nullptr;
}

void TrackControllerNode::prepareTrackSpline(const std::string& trackPath, EndCallback endCallbackAction,
                                             Engine::Transform* trigger, bool editorMode, bool autoPlay,
                                             bool reTarget, bool keepPos) {
    // Asking for the same path twice loads it once. The old listeners go before the stop, so the
    // abandoned run cannot report its end.
    if (trackGo.Get() != nullptr && trackPath == nowTrackPath) {
        if (SplineController* c = sc.Get()) {
            c->RemoveEndReachedListeners();
            c->Stop();
        }
    } else {
        if (trackGo.Get() != nullptr) {
            DestroyTrack();
        }
        if (!LoadTrack(trackPath)) {
            return;
        }
    }
    // Reached only with a track in place; a failed load leaves the earlier target and callback
    // untouched.
    targetPoint = trigger;
    endCallback = std::move(endCallbackAction);
    InitSpCamera(editorMode, autoPlay, reTarget, keepPos);
}

::Spline* TrackControllerNode::AttachTrack() {
    // Callers must make sure that the track object and the track root exist.
    Engine::GameObject* track = trackGo.Get();
    ::Spline* cs = track->GetComponentInChildren<::Spline>(true);
    Engine::Transform& t = track->GetTransform();
    // With a zero local pose, the track root alone decides where the track lies.
    t.SetParent(&trackRoot->GetTransform(), false);
    t.SetLocalPosition(Engine::Vector3::Zero());
    t.SetLocalRotation(Engine::Quaternion::Identity());
    if (Engine::GameObject* frame = relativeGo.Get()) {
        // The frame outlives single tracks, so a helper still on it is reused instead of a second
        // one being added.
        rch = &frame->GetOrAddComponent<RunTrackHelper>();
    }
    relativePoint = BrixCameraManager::BattleCenter();
    if (RunTrackHelper* helper = rch.Get()) {
        helper->InitRunTrackHelper(sc.Get(), cs, *this, targetPoint.Get(), relativePoint.Get(), false);
    }
    return cs;
}

void TrackControllerNode::InitSpCamera(bool editorMode, bool autoPlay, bool reTarget, bool keepPos) {
    SplineController* c = sc.Get();
    if (trackGo.Get() == nullptr || c == nullptr || trackRoot.Get() == nullptr) {
        return;
    }
    Engine::Transform* now = BrixCameraManager::GetCurCameraGroupTransform();
    // The pose is copied before AttachTrack, whose helper moves the node's root onto the main
    // camera.
    const Engine::Vector3 nowPosition = now != nullptr ? now->Position() : Engine::Vector3::Zero();
    const Engine::Quaternion nowRotation = now != nullptr ? now->Rotation() : Engine::Quaternion::Identity();
    const ::Spline* first = trackGo->GetComponentInChildren<::Spline>(true);
    // Only editor mode poses the track root here; other runs keep the pose it already has.
    if (editorMode && first != nullptr) {
        Engine::Transform& root = trackRoot->GetTransform();
        switch (first->positionMode) {
        case TrackRelativeMode::BattleCenterMode:
            if (Engine::Transform* centre = BrixCameraManager::BattleCenter()) {
                root.SetPosition(centre->Position());
                root.SetRotation(centre->Rotation());
            }
            break;
        case TrackRelativeMode::PlayerMode:
        case TrackRelativeMode::PlayerLockMode:
            BrixCameraManager::SetPlayerRelativePosToTrack();
            if (targetPoint.Get() == nullptr && BrixCameraManager::OfflinePlayer() != nullptr) {
                // Has to be settled before AttachTrack, which passes targetPoint to the helper as
                // the object to follow.
                targetPoint = &BrixCameraManager::OfflinePlayer()->GetTransform();
            }
            break;
        case TrackRelativeMode::WorldMode:
            root.SetPosition(Engine::Vector3::Zero());
            root.SetRotation(Engine::Quaternion::Identity());
            break;
        }
    }
    c->SetEnabled(true);
    ::Spline* cs = AttachTrack();
    Engine::Transform* nodeRoot = GetRoot();
    // Must follow AttachTrack, or the helper would overwrite the restored pose with the main
    // camera's.
    if (keepPos && now != nullptr && nodeRoot != nullptr) {
        nodeRoot->SetPosition(nowPosition);
        nodeRoot->SetRotation(nowRotation);
    }
    // A spline without control points has no start to move.
    if (reTarget && cs != nullptr && nodeRoot != nullptr && !cs->ControlPoints().empty()) {
        // Comes after the keepPos step, so the start point is taken from whichever root pose that
        // step left.
        if (SplineControlPoint* point = cs->ControlPoints().front().Get()) {
            point->GetTransform().SetPosition(nodeRoot->LocalPosition());
            point->GetTransform().SetRotation(nodeRoot->LocalRotation());
        }
    }
    c->ResetEndReached();
    // The listener captures the node itself, so OnDestroy has to clear it.
    c->AddEndReachedOnce([this](SplineController&) { OnSpReachEnd(); });
    c->InitialPosition = 0;
    c->PlayAutomatically = autoPlay;
    c->ReStart();
}

void TrackControllerNode::OnSpReachEnd() {
    SplineController* c = sc.Get();
    // Without a controller or a spline the time is 0.
    const float translationTime =
        c != nullptr && c->Spline() != nullptr ? c->Spline()->TimeControlledReturnTime() : 0.0f;
    // The controller is shut down before the callback runs; doing it afterwards would stop a track
    // the callback had just started.
    if (c != nullptr) {
        c->RemoveEndReachedListeners();
        c->Stop();
        c->SetEnabled(false);
    }
    // Taken before the call, so that a track chained from the callback keeps its own callback, listener
    // and helper.
    EndCallback cb = std::move(endCallback);
    endCallback = nullptr;
    RunTrackHelper* helper = rch.Get();
    rch = nullptr;
    if (cb) {
        cb();
    } else {
        BrixCameraManager::SwitchToNode(translationTime, BrixCameraManager::DefaultNode());
    }
    // A track chained from the callback can get this same helper back from GetOrAddComponent; rch
    // then equals it and it is kept. Otherwise it is destroyed, which also ends the per-frame
    // following.
    if (helper != nullptr && rch.Get() != helper) {
        Engine::Object::Destroy(helper);
    }
}

void TrackControllerNode::playTrackSplineIfNot() {
    if (SplineController* c = sc.Get()) {
        c->SetEnabled(true);
        c->PlayAutomatically = true;
        // A run already under way is not started again, so repeated calls are harmless to its
        // progress.
        if (!c->IsPlaying()) {
            c->Play();
        }
    }
}

void TrackControllerNode::DestroyTrack() {
    if (SplineController* c = sc.Get()) {
        c->Stop();
    }
    if (Engine::GameObject* track = trackGo.Get()) {
        Engine::Object::Destroy(track);
    }
    // Cleared at once, because the destroyed object may last until the end of the frame and must
    // not count as a loaded track.
    trackGo = nullptr;
}

void TrackControllerNode::SetRelativeGoPos(Engine::Transform* tf) {
    // Outside editor mode InitSpCamera does not touch this root, so the pose given here remains
    // for the run.
    if (tf != nullptr && trackRoot.Get() != nullptr) {
        trackRoot->GetTransform().SetPosition(tf->Position());
        trackRoot->GetTransform().SetRotation(tf->Rotation());
    }
}

void TrackControllerNode::PreviewTrackInit(const std::string& trackPath, Engine::Transform* trigger,
                                           float initTF) {
    // Unlike prepareTrackSpline, a preview reloads the track even when the path is the same.
    if (trackGo.Get() != nullptr) {
        DestroyTrack();
    }
    endCallback = nullptr;
    targetPoint = trigger;
    if (LoadTrack(trackPath)) {
        PreviewTrackLoadCb(initTF);
    }
}

void TrackControllerNode::PreviewTrackLoadCb(float initTF) {
    SplineController* c = sc.Get();
    if (c == nullptr || trackRoot.Get() == nullptr) {
        return;
    }
    ::Spline* cs = AttachTrack();
    // Drops the end listener of an earlier run, so reaching the end in a preview does not switch
    // cameras.
    c->ClearEndReached();
    if (cs != nullptr) {
        // The helper has just marked the spline for a full rebuild, so it is refreshed before
        // Prepare.
        cs->Refresh();
    }
    c->InitialPosition = initTF;
    c->PlayAutomatically = false;
    c->Prepare();
}

void TrackControllerNode::PreviewTrackSet(float tf) {
    // PreviewTrackInit has to come first, as it attaches the spline this position refers to.
    if (SplineController* c = sc.Get()) {
        c->SetRelativePosition(tf);
        c->Apply();
    }
}

void TrackControllerNode::PreviewTrackWarp(float deltaTF) {
    if (SplineController* c = sc.Get()) {
        c->Warp(deltaTF);
    }
}

} // namespace BrixFramework
