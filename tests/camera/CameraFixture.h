/*
 * Builds the content the camera tests run on: it writes prefabs and controllers as JSON, packs
 * them, and then brings up the resource module, a scene and a fixed screen size. The order
 * matters, since assets must be written before the packer runs and the package must exist before
 * anything is loaded from it. No rig or node is created here, so a test can check behaviour before
 * Init and then choose its own nodes. Names, positions and numbers in the templates are repeated
 * in the tests' expectations, so change both together.
 */
#pragma once

#include "camera/BaseControllerNode.h"
#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "support/PackageFixture.h"

// Camera templates packed by the packer: a rig ("Cameras" holding "MainCamera"), a target node with a follow
// camera, face nodes with and without "DistGo", a free node, a track node and a timed track.
class CameraFixture : public FrameworkFixture {
protected:
    using Manager = BrixFramework::BrixCameraManager;
    using NodeType = BrixFramework::CameraControllerNodeType;

    void SetUp() override {
        FrameworkFixture::SetUp();
        const auto source = root / "content" / "assets";
        // The mask of 1 shows layer 0 alone. It is the value that scene occlusion has to restore.
        WriteText(source / "Cameras/Rig.prefab",
                  R"({"name": "Rig", "children": [{"name": "Cameras", "children": [{"name": "MainCamera",
                      "components": [{"type": "Camera", "fields": {"cullingMask": 1}}]}]}]})");
        WriteText(source / "Cameras/Target.prefab",
                  R"({"name": "CityTargetControllerNode",
                      "components": [{"type": "CameraController", "fields": {"followSpeed": 3}}]})");
        // Unlike Target.prefab this has a FreeForm beside the CameraController, which gives the
        // node the orbit that the zoom monitor test needs.
        WriteText(
            source / "Cameras/Orbit.prefab",
            R"({"name": "Orbit", "components": [{"type": "CameraController", "fields": {"followSpeed": 1000}},
                      {"type": "FreeForm"}]})");
        // CameraGo sits below the animator, so a clip can move it, and it is the object the node
        // exposes. The Offset of 2 is the distance ahead of the trigger that the follower test
        // expects.
        WriteText(source / "Cameras/Anim.prefab",
                  R"({"name": "Anim", "components": [{"type": "TargetFollower", "fields": {"Offset": 2}}],
                      "children": [{"name": "AnimatorGo", "components": [{"type": "Animator"},
                      {"type": "CameraAnimatorReceiver"}], "children": [{"name": "CameraGo"}]}]})");
        // The event at 0.1 is there to be cleared when the controller is loaded, and the length of
        // 0.5 is where the end event must appear. The default state has no clip, so nothing ends
        // until Move is played.
        WriteText(source / "Cameras/Move.controller",
                  R"({"clips": [{"name": "move", "length": 0.5, "events": [{"time": 0.1, "function": "x"}]}],
                      "layers": [{"name": "Base Layer", "defaultState": "Rest",
                      "states": [{"name": "Rest"}, {"name": "Move", "clip": "move"}]}]})");
        // No test passes this path: the rig loads the controller itself for its shakes, and Quake
        // is the state the shake test plays.
        WriteText(source / "Animations/Camera.controller",
                  R"({"clips": [{"name": "quake", "length": 0.5}],
                      "layers": [{"name": "Base Layer", "defaultState": "Still",
                      "states": [{"name": "Still"}, {"name": "Shake"},
                      {"name": "Quake", "clip": "quake"}]}]})");
        // DistGo's local z of -4 is read back as the node's minDist.
        WriteText(source / "Cameras/Face.prefab",
                  R"({"name": "Face", "children": [{"name": "RotateGo", "children": [{"name": "DistGo",
                      "position": [0, 0, -4], "components": [{"type": "SmoothLookAtConstraint"}]}]}]})");
        // Without DistGo the node falls back to RotateGo and a minDist of 0.
        WriteText(source / "Cameras/FaceNoDist.prefab",
                  R"({"name": "FaceNoDist", "children": [{"name": "RotateGo"}]})");
        WriteText(source / "Cameras/Free.prefab",
                  R"({"name": "Free", "children": [{"name": "CameraParentGo"}, {"name": "Cube"}]})");
        WriteText(source / "Cameras/TrackNode.prefab",
                  R"({"name": "TrackNode", "children": [{"name": "ControllerGo",
                      "components": [{"type": "SplineController"}]}]})");
        // Four points one unit apart along x, segment times 1, 2 and 1, a return time of 0.5.
        WriteText(source / "Cameras/Line.prefab",
                  R"({"name": "Line", "components": [{"type": "Spline", "fields": {"TimeControlled": true}}],
                      "children": [
                      {"name": "P0", "position": [0, 0, 0], "components": [{"type": "SplineControlPoint",
                       "fields": {"SegmentTime": 1}}]},
                      {"name": "P1", "position": [1, 0, 0], "components": [{"type": "SplineControlPoint",
                       "fields": {"SegmentTime": 2}}]},
                      {"name": "P2", "position": [2, 0, 0], "components": [{"type": "SplineControlPoint",
                       "fields": {"SegmentTime": 1}}]},
                      {"name": "P3", "position": [3, 0, 0], "components": [{"type": "SplineControlPoint",
                       "fields": {"SegmentTime": 0.5}}]}]})");
        // A fatal assertion only leaves this function. A derived SetUp would still run on after a
        // packer failure, though the test body is then skipped.
        ASSERT_EQ(RunPacker(root / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // The screen point expectations, such as a centre of (640, 360), depend on this size.
        Engine::Screen::SetResolution(1280, 720);
    }

    // The rig's transform after Init.
    static Engine::Transform& Rig() { return Manager::CameraGrp()->GetTransform(); }
};
