#pragma once

#include "camera/CameraFixture.h"
#include "camera/RunTrackHelper.h"
#include "camera/TrackControllerNode.h"
#include "kits/spline/Spline.h"

#include <utility>
#include <vector>

// A default target node and a track node over the timed four-point line (4 s, return time 0.5 s); the
// rig starts on the default node. Frames are 1/30 s.
class TrackNodeFixture : public CameraFixture {
protected:
    static constexpr int kRunFrames = 125; // a little over the 4 s run

    void SetUp() override {
        CameraFixture::SetUp();
        Manager::Init("Cameras/Rig.prefab");
        defaultKey = Manager::AddControllerNode("Cameras/Target.prefab", NodeType::TargetController);
        Manager::SetDefaultNode(defaultKey);
        Manager::SwitchToNode(0, defaultKey);
        trackKey = Manager::AddControllerNode("Cameras/TrackNode.prefab", NodeType::TrackController);
        Manager::SetTrackNode(trackKey);
        node = Manager::TrackNode();
        ASSERT_NE(node, nullptr);
        Manager::SetModeChangeCallBack([this](int from, int to) { switches.emplace_back(from, to); });
    }

    int ActiveKey() const { return Manager::GetActiveNode()->key; }
    BrixFramework::RunTrackHelper* Helper() const {
        return node->relativeGo->GetComponent<BrixFramework::RunTrackHelper>();
    }
    Spline* TrackSpline() const { return node->TrackGo()->GetComponent<Spline>(); }

    int defaultKey = 0;
    int trackKey = 0;
    BrixFramework::TrackControllerNode* node = nullptr;
    std::vector<std::pair<int, int>> switches;
};
