/*
 * Tells the component field registry which camera components exist and which of their members can
 * be filled in by name. Register fetches each type's entry and, where fields are listed here, adds
 * them only while the entry has none, so calling it again does not add them twice. CameraSettings
 * registers its own fields from within the sequence. The result lives in the registry; nothing is
 * kept here.
 */
#include "camera/CameraFieldRegistration.h"

#include "camera/CamDoFTracker.h"
#include "camera/CamTrackSpline.h"
#include "camera/CameraAnimatorReceiver.h"
#include "camera/CameraController.h"
#include "camera/CameraSettings.h"
#include "camera/FreeForm.h"
#include "camera/FreeView.h"
#include "camera/RolePreviewControl.h"
#include "camera/TargetFollower.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/VectorJson.h"
#include "kits/constraints/SmoothLookAtConstraint.h"
#include "kits/spline/Spline.h"
#include "kits/spline/SplineController.h"

namespace BrixFramework {

void CameraFieldRegistration::Register() {
    using R = Engine::ComponentFieldRegistry;
    using Varlow::CameraController;
    // The entry is held by reference, so the fields added below land in the registry itself.
    R::Type& follow = R::RegisterType<CameraController>("CameraController");
    // The check covers the whole block: an entry that already has even one field gets none of
    // these. A new field therefore belongs inside the block with the others.
    if (follow.fields.empty()) {
        R::AddField(follow, "followSpeed", &CameraController::followSpeed);
        R::AddField(follow, "smartPivot", &CameraController::smartPivot);
        R::AddField(follow, "zoomOutStepValue", &CameraController::zoomOutStepValue);
        R::AddField(follow, "zoomOutStepValuePerFrame", &CameraController::zoomOutStepValuePerFrame);
        // Members such as target, offsetVector and desiredRotation are not listed; the
        // controller's own methods set them at run time.
        R::AddField(follow, "desiredDistance", &CameraController::desiredDistance);
    }
    using Varlow::FreeForm;
    R::Type& orbit = R::RegisterType<FreeForm>("FreeForm");
    if (orbit.fields.empty()) {
        R::AddField(orbit, "controllerEnabled", &FreeForm::controllerEnabled);
        R::AddField(orbit, "controllerInvertY", &FreeForm::controllerInvertY);
        R::AddField(orbit, "lockMouseCursor", &FreeForm::lockMouseCursor);
        R::AddField(orbit, "controllerSensitivity", &FreeForm::controllerSensitivity);
        R::AddField(orbit, "ChaseTargetBack", &FreeForm::ChaseTargetBack);
        R::AddField(orbit, "MinDistance", &FreeForm::MinDistance);
        R::AddField(orbit, "MaxDistance", &FreeForm::MaxDistance);
        R::AddField(orbit, "CurDistance", &FreeForm::CurDistance);
        // The string is the name the registry receives, so a corrected spelling of the C++ member
        // alone would not change it.
        R::AddField(orbit, "MinAngel", &FreeForm::MinAngel);
        R::AddField(orbit, "MaxAngel", &FreeForm::MaxAngel);
        R::AddField(orbit, "CurAngel", &FreeForm::CurAngel);
    }
    R::Type& follower = R::RegisterType<TargetFollower>("TargetFollower");
    if (follower.fields.empty()) {
        // The follower has a single registered field; what it follows is not among them.
        R::AddField(follower, "Offset", &TargetFollower::Offset);
    }
    using Varlow::CamDoFTracker;
    R::Type& dof = R::RegisterType<CamDoFTracker>("CamDoFTracker");
    if (dof.fields.empty()) {
        R::AddField(dof, "MinDistFocusDistance", &CamDoFTracker::MinDistFocusDistance);
        R::AddField(dof, "MinDistAperture", &CamDoFTracker::MinDistAperture);
        R::AddField(dof, "MinDistFocalLength", &CamDoFTracker::MinDistFocalLength);
        R::AddField(dof, "MaxDistFocusDistance", &CamDoFTracker::MaxDistFocusDistance);
        R::AddField(dof, "MaxDistAperture", &CamDoFTracker::MaxDistAperture);
        R::AddField(dof, "MaxDistFocalLength", &CamDoFTracker::MaxDistFocalLength);
    }
    CameraSettings::RegisterFields();
    // These types are registered without fields: their names become known to the registry, but no
    // member can be set through it. No empty check is needed, as nothing is added.
    R::RegisterType<CameraAnimatorReceiver>("CameraAnimatorReceiver");
    R::RegisterType<SmoothLookAtConstraint>("SmoothLookAtConstraint");
    // This name and the next carry the namespace, unlike the others here. The prefix is part of
    // the registered string.
    R::RegisterType<FreeView>("BrixFramework.FreeView");
    R::Type& preview = R::RegisterType<RolePreviewControl>("BrixFramework.RolePreviewControl");
    if (preview.fields.empty()) {
        R::AddField(preview, "RotateSpeed", &RolePreviewControl::RotateSpeed);
        R::AddField(preview, "TrackMoveSpeed", &RolePreviewControl::TrackMoveSpeed);
    }
    // The preview track: its curve data and the target it places.
    R::Type& previewTrack = R::RegisterType<CamTrackSpline>("CamTrackSpline");
    if (previewTrack.fields.empty()) {
        // Points, rotations and modes are registered as separate fields, so data for one can be
        // given without the others as far as the registry is concerned.
        R::AddField(previewTrack, "points", &CamTrackSpline::points);
        R::AddField(previewTrack, "rotations", &CamTrackSpline::rotations);
        R::AddField(previewTrack, "modes", &CamTrackSpline::modes);
        // Target goes in through AddReference, the call CameraGroup also uses for its Ref to the
        // main camera, while plain values use AddField.
        R::AddReference(previewTrack, "Target", &CamTrackSpline::Target);
        R::AddField(previewTrack, "TargetPosInCurve", &CamTrackSpline::TargetPosInCurve);
    }
    // Camera tracks: the spline with its control points, and the controller that runs it.
    R::Type& spline = R::RegisterType<Spline>("Spline");
    if (spline.fields.empty()) {
        R::AddField(spline, "positionMode", &Spline::positionMode);
        R::AddField(spline, "TimeControlled", &Spline::TimeControlled);
    }
    // Control points are a component type of their own, so the segment time is registered per
    // point and not on the spline.
    R::Type& point = R::RegisterType<SplineControlPoint>("SplineControlPoint");
    if (point.fields.empty()) {
        R::AddField(point, "SegmentTime", &SplineControlPoint::SegmentTime);
    }
    R::Type& controller = R::RegisterType<SplineController>("SplineController");
    if (controller.fields.empty()) {
        R::AddField(controller, "speed", &SplineController::speed);
        R::AddField(controller, "PlayAutomatically", &SplineController::PlayAutomatically);
        R::AddField(controller, "loop", &SplineController::loop);
    }
}

} // namespace BrixFramework
