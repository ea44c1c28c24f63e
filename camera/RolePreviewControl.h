#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kits/touch/Gesture.h"

#include <string>

namespace BrixFramework {

// The character preview: a one-finger swipe turns the model about its vertical axis, a pinch moves the
// camera along the preview track of the camera manager's track node.
class RolePreviewControl : public Engine::Behaviour {
public:
    using GesturePtr = TouchKit::Gesture::GesturePtr;

    std::string_view TypeName() const override { return "BrixFramework.RolePreviewControl"; }

    void SetPreviewTrack(const std::string& trackPath, Engine::Transform* target, float initTF);
    void ClearPreviewTrack();

    void OnDragStart(const GesturePtr& gesture);
    void OnDragEnd(const GesturePtr& gesture);
    void RegEvent(int fIndex);
    void UnRegEvent();
    void OnPinchIn(const GesturePtr& gesture);
    void OnPinchOut(const GesturePtr& gesture);
    void OnSwipe(const GesturePtr& gesture);

    Engine::Ref<Engine::Transform> Target;
    float RotateSpeed = 2;
    float TrackMoveSpeed = 0.1f;
    bool isPreviewActive = false;
    int fingerIndex = -1;
    bool hasRegEvent = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Warp(const GesturePtr& gesture, float sign);
};

} // namespace BrixFramework
