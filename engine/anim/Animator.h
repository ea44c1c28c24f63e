#pragma once

#include "engine/anim/AnimatorCullingMode.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AnimatorTransitionInfo.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorControllerParameter.h"
#include "engine/assets/Avatar.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <array>
#include <limits>
#include <string_view>
#include <vector>

namespace Engine {

class Transform;

// Plays a controller's state machine on its object: per layer a current state and, during a cross-fade,
// a next one; parameters drive the transitions; clip events go to the object's components by method name
// as play time crosses them; the clips' curves pose the transforms and fields below it (AnimatorPose).
// The player loop advances every active animator after the per-frame calls and before the late
// per-frame calls, by scaled or unscaled frame time times `Speed()`; in AnimatePhysics mode it advances
// by scaled time in the physics step instead, just before contacts are found.
class Animator : public Behaviour {
public:
    static constexpr float kCurrentTime = -std::numeric_limits<float>::infinity();

    std::string_view TypeName() const override { return "Animator"; }

    // State, parameter and tag names hash to the CRC-32 of their UTF-8 bytes (AnimatorController::Hash).
    static int StringToHash(std::string_view name) { return AnimatorController::Hash(name); }

    RuntimeAnimatorController* GetRuntimeAnimatorController() const { return controller.Get(); }
    // Assigning, even the controller already held, starts over from the default states and parameters.
    // The animator shares ownership of its controller.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* value);
    bool HasOverrideController() const;
    Avatar* GetAvatar() const { return avatar.Get(); }
    void SetAvatar(Avatar* value) { avatar = value; }
    bool IsHuman() const;
    // The transform of a human bone of the avatar, or null.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Bound to a controller: on enable, on assignment or on rebind, while active.
    bool IsInitialized() const { return bound.Get() != nullptr; }

    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false, disabling drops the playing states; enabling starts over from the defaults.
    bool keepAnimatorStateOnDisable = false;
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    int LayerCount() const;
    std::string_view GetLayerName(int layer) const;
    // A layer's weight, from its controller at binding; above the base layer it scales the layer's pose.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, int stateHash) const;

    // Starts a state by name, full path or hash at once; layer -1 is the first layer holding it. The
    // default normalised time restarts only a state that is not already playing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kCurrentTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kCurrentTime);
    // Cross-fades to a state over `duration` seconds, the state starting at `offset` seconds. Called
    // during a cross-fade, it interrupts it: the state faded to becomes current and the pose reached
    // so far fades out.
    void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1, float offset = 0);
    void CrossFadeInFixedTime(int stateHash, float duration, int layer = -1, float offset = 0);
    // Cross-fades over a fraction of the current state's length, starting at a normalised time.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedOffset = kCurrentTime);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedOffset = kCurrentTime);

    // Parameters by name or hash; unknown names and kinds that do not match are ignored (getters give 0).
    // A trigger stays set until a transition uses it or it is reset; GetBool reads it.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    // The controller's parameters in its order; none while not initialised.
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to, or an empty info (hash 0) when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Binds again to the object's hierarchy, from the default states and parameters; only while the
    // object is active in the hierarchy. Animated properties return to their defaults first and are
    // found and read again at the next advance.
    void Rebind();
    int RebindCount() const { return rebindCount; }
    // Advances by `deltaTime` seconds (times Speed()), firing the crossed events; 0 fires the events at
    // the start of states just played. Works on a disabled animator of an active object.
    void Update(float deltaTime);
    // Ends the cross-fades in progress, leaving the current states.
    void StopPlayback();

    // The look-at goal the inverse-kinematics callbacks ("OnAnimatorIK", with the layer as the int
    // argument, sent after each advance for layers with an IK pass) set. After the callbacks the head
    // bone of a humanoid turns towards the position by weight x head weight, at most (1 - clamp) x 180
    // degrees from the body's facing; the next advance starts again from the animated pose.
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void SetLookAtPosition(Vector3 position) { lookAtPosition = position; }
    // weight, body, head, eyes, clamp
    const std::array<float, 5>& LookAtWeights() const { return lookAtWeights; }
    Vector3 LookAtPosition() const { return lookAtPosition; }

protected:
    using Behaviour::Update;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;    // seconds of state time
        bool fresh = false; // events at `time` are still due
    };
    struct LayerRun {
        Playing current;
        Playing next;
        double fadeTime = 0;
        double fadeDuration = 0;
        bool interruptible = false; // the next state's transitions may take over the cross-fade
        float weight = 1;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    // Binds to the current state machine when it changed; false when there is none.
    bool EnsureBound();
    void Bind(const AnimatorController& machine);
    void Unbind();
    const AnimatorController::State* StateOf(int layer, const Playing& p) const;
    double Length(int layer, int state) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    void Begin(int layer, int state, double duration, double offset, bool interruptible = false);
    void EndFade(int layer);
    void ApplyPose();
    void ApplyLookAt();
    void RestoreLookAtBone();
    // False when a handler replaced the states or destroyed the animator.
    bool Advance(int layer, Playing& p, double seconds);
    bool StepLayer(int layer, double seconds);
    bool Holds(const AnimatorController::Transition& t) const;
    int ParameterIndex(int id, AnimatorControllerParameterType type) const;
    void SetFlag(int id, AnimatorControllerParameterType type, bool value);
    std::pair<int, int> Find(int stateHash, int layer, std::string_view caller);

    Ref<RuntimeAnimatorController> controller;
    std::shared_ptr<Object> heldController; // keeps a controller made at run time alive while assigned
    Ref<Avatar> avatar;
    Ref<AnimatorController> bound;
    std::vector<LayerRun> layers;
    std::vector<Value> values;
    float speed = 1;
    int rebindCount = 0;
    int generation = 0; // bumped whenever states are replaced, so that a handler's change is noticed
    std::array<float, 5> lookAtWeights{};
    Vector3 lookAtPosition;
    Ref<Transform> lookAtBone; // the head turned by the last look-at, and its pose before the turn
    Quaternion lookAtBoneRest;
    AnimatorPose pose;
    std::vector<AnimatorPose::Layer> poseLayers; // scratch
};

} // namespace Engine
