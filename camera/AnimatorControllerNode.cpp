/*
 * Plays camera moves from an animator controller and hands the camera on when a clip ends.
 * LoadTemplateFinish finds the animator inside the clone, initAnimatorController gives it a
 * controller and puts an end event on the clips, and playCameraAnimator starts a state and stores
 * the callback for that run. OnAnimOver stops the following, then runs the callback or switches to
 * the default node. A controller must be requested before a state is played, since
 * playCameraAnimator refuses without a loader.
 */
#include "camera/AnimatorControllerNode.h"

#include "camera/BrixCameraManager.h"
#include "camera/TargetFollower.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/RuntimeAnimatorController.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"

namespace BrixFramework {

AnimatorControllerNode::~AnimatorControllerNode() {
    if (controllerLoader != nullptr) {
        Quern::LoaderFactory::ReleaseLoader(controllerLoader, false);
    }
}

TargetFollower* AnimatorControllerNode::Follower() const {
    return followComp.Get();
}

Engine::Animator* AnimatorControllerNode::Anim() const {
    return anim.Get();
}

void AnimatorControllerNode::LoadTemplateFinish() {
    followComp = cloneGo->GetComponent<TargetFollower>();
    Engine::GameObject* animatorGo = Child(cloneGo.Get(), "AnimatorGo");
    if (animatorGo == nullptr) {
        return;
    }
    // nodeGo moves inward step by step, from the clone to AnimatorGo and then to CameraGo if there
    // is one, so the camera rides the innermost object found.
    nodeGo = animatorGo;
    anim = animatorGo->GetComponent<Engine::Animator>();
    if (Engine::GameObject* cameraGo = Child(animatorGo, "CameraGo")) {
        nodeGo = cameraGo;
    }
}

void AnimatorControllerNode::initAnimatorController(const std::string& animatorPath) {
    if (animatorPath == nowControllerPath) {
        return;
    }
    nowControllerPath = animatorPath;
    if (controllerLoader != nullptr) {
        // The old controller comes off the animator before its loader is released, so the animator
        // does not keep using an asset that has been given back.
        if (Engine::Animator* a = anim.Get(); a != nullptr && a->GetRuntimeAnimatorController() != nullptr) {
            a->SetRuntimeAnimatorController(nullptr);
        }
        Quern::LoaderFactory::ReleaseLoader(controllerLoader, false);
    }
    controllerLoader = Quern::LoaderFactory::LoadFile(animatorPath, Quern::LoaderMode::Sync);
    Engine::Object* asset = controllerLoader != nullptr ? controllerLoader->Asset() : nullptr;
    if (asset == nullptr) {
        return;
    }
    auto* controller = dynamic_cast<Engine::RuntimeAnimatorController*>(asset);
    if (Engine::Animator* a = anim.Get()) {
        a->SetRuntimeAnimatorController(controller);
    }
    if (controller == nullptr) {
        return;
    }
    for (Engine::AnimationClip* clip : controller->AnimationClips()) {
        Engine::AnimationEvent over;
        over.functionName = "OnAnimOver";
        // The event sits at the clip's full length: a clip of 2.5 seconds reports its end at 2.5.
        over.time = clip->length;
        const Engine::AnimationEvent events[] = {over};
        clip->SetEvents(events);
    }
}

bool AnimatorControllerNode::playCameraAnimator(const std::string& stateName,
                                                std::function<void()> endCallbackAction,
                                                Engine::Transform* trigger) {
    if (controllerLoader == nullptr) {
        return false;
    }
    endCallback = std::move(endCallbackAction);
    if (TargetFollower* f = followComp.Get()) {
        f->Target = trigger;
        // The pose is copied at once, so the follower starts at the trigger. A null trigger
        // switches following off instead.
        if (trigger != nullptr) {
            f->GetTransform().SetRotation(trigger->Rotation());
            f->GetTransform().SetPosition(trigger->Position());
        }
        f->SetEnabled(trigger != nullptr);
    }
    if (Engine::Animator* a = anim.Get()) {
        a->Play(stateName, -1, 0);
    }
    return true;
}

void AnimatorControllerNode::StopFollowing() {
    if (TargetFollower* f = followComp.Get()) {
        f->SetEnabled(false);
        f->Target = nullptr;
    }
}

void AnimatorControllerNode::OnAnimOver() {
    StopFollowing();
    // Taken before the call, so that a callback starting the next run keeps that run's callback.
    std::function<void()> cb = std::move(endCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    endCallback = nullptr;
    // An end event that arrives after deactive neither calls back nor switches, so it cannot pull
    // the camera away from the node that took over.
    if (!inActive) {
        return;
    }
    if (cb) {
        cb();
    } else {
        BrixCameraManager::SwitchToNode(0, BrixCameraManager::DefaultNode());
    }
}

void AnimatorControllerNode::active(Engine::Transform* /*preNodeTransform*/, float /*fixedTime*/) {
    inActive = true;
    SetNodeActive(true);
}

void AnimatorControllerNode::deactive() {
    inActive = false;
    StopFollowing();
    // A run cut short by a switch never reports its end.
    endCallback = nullptr;
}

void AnimatorControllerNode::SetNodeActive(bool /*active*/) {
    BaseControllerNode::SetNodeActive(true);
}

} // namespace BrixFramework
