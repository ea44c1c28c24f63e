/*
 * Runs a controller's state machine: each layer has a current state and perhaps one it is fading
 * to, and their times drive events, transitions and the pose. EnsureBound ties the component to
 * the machine, and Bind fills the layer and parameter data that the other methods index. Update
 * advances the layers, poses the object, sends the IK callbacks and turns the head last. Event
 * handlers may play states or swap the controller meanwhile, so such calls raise the generation
 * counter, and a step that sees it changed breaks off.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationPhase.h"
#include "engine/anim/ClipEvents.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

using Mode = AnimatorController::ConditionMode;
using Type = AnimatorControllerParameterType;

// Animators are enlisted for both phases and the mode is checked at each step, so changing
// updateMode needs no new enlistment.
void StepFrame(Animator& a) {
    if (a.updateMode != AnimatorUpdateMode::AnimatePhysics) {
        a.Update(a.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                  : Time::DeltaTime());
    }
}

void StepPhysics(Animator& a) {
    if (a.updateMode == AnimatorUpdateMode::AnimatePhysics) {
        a.Update(Time::DeltaTime());
    }
}

// Whether normalised time passed the exit time going from `from` to `to`: a fraction below 1 is met
// again on each pass of the clip; from 1 up, once reached, it stays met.
bool ExitTimeMet(double from, double to, double exit, bool includeFrom) {
    if (exit >= 1) {
        return to >= exit;
    }
    if (to < exit) {
        return false;
    }
    // The floor counts how often the exit point was passed. With an exit of 0.75, going from 0.5
    // to 0.8 takes it from -1 to 0, so the exit is met; from 0.8 to 1.7 it stays 0 and is not;
    // from 0.8 to 1.8 it becomes 1 and is met again.
    const double before = std::floor(from - exit);
    return std::floor(to - exit) != before || (includeFrom && from - exit == before);
}

} // namespace

void Animator::OnEnable() {
    AnimationPhase<Animator, &StepFrame>::Enlist(*this);
    AnimationPhase<Animator, &StepPhysics, PlayerLoop::Phase::PhysicsAnimation>::Enlist(*this);
    EnsureBound();
}

void Animator::OnDisable() {
    // Unbinding drops the states and parameter values, so the next enabling starts from the
    // defaults. When they are kept, EnsureBound finds the same machine still bound and leaves them
    // alone.
    if (!keepAnimatorStateOnDisable) {
        Unbind();
    }
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* value) {
    controller = value;
    heldController = value != nullptr ? value->shared_from_this() : nullptr;
    pose.Reset();
    // Unbinds even when the new controller shares the old one's machine, so states and parameters
    // start afresh. On an inactive animator the binding waits until it is enabled or a state is
    // asked for.
    Unbind();
    if (IsActiveAndEnabled()) {
        EnsureBound();
    }
}

bool Animator::HasOverrideController() const {
    return dynamic_cast<AnimatorOverrideController*>(controller.Get()) != nullptr;
}

bool Animator::IsHuman() const {
    const Avatar* a = avatar.Get();
    return a != nullptr && a->isHuman;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (!IsHuman()) {
        return nullptr;
    }
    const std::string& path = avatar->BonePath(bone);
    return path.empty() ? nullptr : GetTransform().Find(path);
}

// Binds only when the machine has changed and the object is active, so calling it on every update
// does not disturb running states. A controller without a machine leaves the animator unbound.
bool Animator::EnsureBound() {
    RuntimeAnimatorController* c = controller.Get();
    const AnimatorController* machine = c != nullptr ? c->StateMachine() : nullptr;
    if (machine == nullptr) {
        Unbind();
        return false;
    }
    if (machine != bound.Get() && GetGameObject().ActiveInHierarchy()) {
        Bind(*machine);
    }
    return bound.Get() != nullptr;
}

// Layers and values are filled in the machine's own order, and the rest of the class relies on
// those shared indices. The default states start fresh, so events at time 0 are still due.
void Animator::Bind(const AnimatorController& machine) {
    bound = const_cast<AnimatorController*>(&machine);
    layers.assign(machine.Layers().size(), {});
    for (size_t l = 0; l < layers.size(); ++l) {
        layers[l].current = {machine.Layers()[l].defaultState, 0, true};
        layers[l].weight = machine.Layers()[l].weight;
        pose.Release(static_cast<int>(l));
    }
    values.clear();
    for (const auto& p : machine.Parameters()) {
        values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // Tells an event run in progress that the layer data it was working on has been replaced.
    ++generation;
}

void Animator::Unbind() {
    bound.Reset();
    layers.clear();
    values.clear();
    ++generation;
}

// Unlike EnsureBound, this binds again even if the machine is the same, which returns the layers
// to their default states and the parameters to their default values.
void Animator::Rebind() {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    ++rebindCount;
    pose.Reset();
    RuntimeAnimatorController* c = controller.Get();
    if (const AnimatorController* machine = c != nullptr ? c->StateMachine() : nullptr) {
        Bind(*machine);
    } else {
        Unbind();
    }
}

int Animator::LayerCount() const {
    return static_cast<int>(layers.size());
}

std::string_view Animator::GetLayerName(int layer) const {
    const AnimatorController* machine = bound.Get();
    if (machine == nullptr || layer < 0 || layer >= LayerCount()) {
        return {};
    }
    return machine->Layers()[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[static_cast<size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount()) {
        layers[static_cast<size_t>(layer)].weight = weight;
    }
}

bool Animator::HasState(int layer, int stateHash) const {
    const AnimatorController* machine = bound.Get();
    // A failed search gives a negative layer, so a negative request has to be refused or it could
    // pass for a match.
    return machine != nullptr && layer >= 0 && machine->FindState(stateHash, layer).first == layer;
}

const AnimatorController::State* Animator::StateOf(int layer, const Playing& p) const {
    const AnimatorController* machine = bound.Get();
    // A negative state marks an empty slot, such as the next state of a layer that is not
    // cross-fading.
    if (machine == nullptr || p.state < 0 || layer < 0 || layer >= LayerCount()) {
        return nullptr;
    }
    return &machine->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
}

// The result is above zero in every case, which Info and StepLayer rely on when they divide by it.
// The clip is looked up in the assigned controller and not in the bound machine, so the controller
// decides what a state plays.
double Animator::Length(int layer, int state) const {
    const AnimationClip* clip = nullptr;
    if (const AnimatorController::State* s = StateOf(layer, {state, 0, false})) {
        clip = controller ? controller->ClipAt(s->clip) : nullptr;
    }
    // A state without a clip runs as if its clip lasted one second.
    return clip != nullptr && clip->length > 0 ? clip->length : 1.0;
}

// Binds on demand, so a state can be played before the first update. Callers test for a negative
// layer, which covers both a missing controller and an unknown state.
std::pair<int, int> Animator::Find(int stateHash, int layer, std::string_view caller) {
    if (!EnsureBound()) {
        Log::Warning(std::string(caller) + ": the animator on " + GetGameObject().Name() +
                     " has no controller");
        return {-1, -1};
    }
    const auto found = bound->FindState(stateHash, layer);
    if (found.first < 0) {
        Log::Warning(std::string(caller) + ": the animator on " + GetGameObject().Name() + " has no state " +
                     std::to_string(stateHash) + " in layer " + std::to_string(layer));
    }
    return found;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const auto [l, s] = Find(stateHash, layer, "Animator.Play");
    if (l < 0) {
        return;
    }
    LayerRun& run = layers[static_cast<size_t>(l)];
    // An infinite time means that no start was given: a layer already settled in this state runs
    // on undisturbed, and otherwise the state starts at 0.
    if (std::isinf(normalizedTime)) {
        if (run.current.state == s && run.next.state < 0) {
            return;
        }
        normalizedTime = 0;
    }
    // Times are kept in seconds, so a normalised 0.5 in a two-second clip is stored as 1.
    run.current = {s, normalizedTime * Length(l, s), true};
    EndFade(l);
    ++generation;
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer, float offset) {
    CrossFadeInFixedTime(StringToHash(stateName), duration, layer, offset);
}

void Animator::CrossFadeInFixedTime(int stateHash, float duration, int layer, float offset) {
    const auto [l, s] = Find(stateHash, layer, "Animator.CrossFadeInFixedTime");
    if (l >= 0) {
        Begin(l, s, duration, offset);
        ++generation;
    }
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedOffset) {
    CrossFade(StringToHash(stateName), normalizedDuration, layer, normalizedOffset);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    const auto [l, s] = Find(stateHash, layer, "Animator.CrossFade");
    if (l < 0) {
        return;
    }
    const double offset = std::isinf(normalizedOffset) ? 0 : normalizedOffset * Length(l, s);
    // The duration is measured in lengths of the current state, the offset in lengths of the
    // target. Fading for 0.25 from a two-second state takes 0.5 seconds, whatever the target's
    // length.
    Begin(l, s, normalizedDuration * Length(l, layers[static_cast<size_t>(l)].current.state), offset);
    ++generation;
}

// Starts a cross-fade, or switches at once when the duration is not positive. The generation is
// left to the callers: StepLayer's own transitions come through here too, and raising it for them
// would make Update skip its IK callbacks.
void Animator::Begin(int layer, int state, double duration, double offset, bool interruptible) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    const Playing target{state, std::max(0.0, offset), true};
    if (duration <= 0) {
        run.current = target;
        EndFade(layer);
        return;
    }
    if (run.next.state >= 0) {
        // Interrupted: the pose reached so far fades out in place of the two states.
        run.current = run.next;
        pose.Hold(layer);
    }
    // This point is reached only with a positive duration, which the divisions by fadeDuration
    // elsewhere depend on.
    run.next = target;
    run.fadeTime = 0;
    run.fadeDuration = duration;
    run.interruptible = interruptible;
}

void Animator::EndFade(int layer) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    run.next = {};
    // Cleared with the fade, as the flag belongs to the transition that started it.
    run.interruptible = false;
    pose.Release(layer);
}

// Cuts running cross-fades short; each layer stays in the state it was fading from.
void Animator::StopPlayback() {
    for (int l = 0; l < LayerCount(); ++l) {
        EndFade(l);
    }
}

int Animator::ParameterIndex(int id, Type type) const {
    const auto& params = Parameters();
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].nameHash == id) {
            // Bool and Trigger count as one kind here, so GetBool can read a trigger. Other
            // mismatches give -1, as an unknown id does.
            const bool flag = type == Type::Bool || type == Type::Trigger;
            const bool isFlag = params[i].type == Type::Bool || params[i].type == Type::Trigger;
            return params[i].type == type || (flag && isFlag) ? static_cast<int>(i) : -1;
        }
    }
    return -1;
}

void Animator::SetFlag(int id, Type type, bool value) {
    // Writing needs the exact type: SetBool on a trigger, or SetTrigger on a bool, changes
    // nothing.
    if (int i = ParameterIndex(id, type); i >= 0 && Parameters()[static_cast<size_t>(i)].type == type) {
        values[static_cast<size_t>(i)].b = value;
    }
}

void Animator::SetTrigger(int id) {
    SetFlag(id, Type::Trigger, true);
}

void Animator::ResetTrigger(int id) {
    SetFlag(id, Type::Trigger, false);
}

void Animator::SetBool(int id, bool value) {
    SetFlag(id, Type::Bool, value);
}

bool Animator::GetBool(int id) const {
    const int i = ParameterIndex(id, Type::Bool);
    return i >= 0 && values[static_cast<size_t>(i)].b;
}

void Animator::SetFloat(int id, float value) {
    if (int i = ParameterIndex(id, Type::Float); i >= 0) {
        values[static_cast<size_t>(i)].f = value;
    }
}

float Animator::GetFloat(int id) const {
    const int i = ParameterIndex(id, Type::Float);
    return i >= 0 ? values[static_cast<size_t>(i)].f : 0;
}

void Animator::SetInteger(int id, int value) {
    if (int i = ParameterIndex(id, Type::Int); i >= 0) {
        values[static_cast<size_t>(i)].i = value;
    }
}

int Animator::GetInteger(int id) const {
    const int i = ParameterIndex(id, Type::Int);
    return i >= 0 ? values[static_cast<size_t>(i)].i : 0;
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    // An unbound animator has an empty list, so ParameterIndex finds nothing, the setters do
    // nothing and the getters return false or 0.
    static const std::vector<AnimatorControllerParameter> none;
    const AnimatorController* machine = bound.Get();
    return machine != nullptr ? machine->Parameters() : none;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorController::State* s = StateOf(layer, p);
    if (s == nullptr) {
        return info;
    }
    const double length = Length(layer, p.state);
    info.fullPathHash = s->fullPathHash;
    info.shortNameHash = s->nameHash;
    info.tagHash = s->tagHash;
    info.length = static_cast<float>(length);
    // The time of a looping state is not wrapped, so the whole part counts finished passes: 3
    // seconds in a two-second clip gives 1.5.
    info.normalizedTime = static_cast<float>(p.time / length);
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? Info(layer, layers[static_cast<size_t>(layer)].current)
                                              : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < LayerCount() ? Info(layer, layers[static_cast<size_t>(layer)].next)
                                              : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[static_cast<size_t>(layer)].next.state >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) {
        return {};
    }
    const LayerRun& run = layers[static_cast<size_t>(layer)];
    // Being in a transition guarantees both a valid next state and a fade duration above zero.
    return {StateOf(layer, run.next)->fullPathHash, static_cast<float>(run.fadeTime / run.fadeDuration),
            static_cast<float>(run.fadeDuration)};
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    // The order matters: ApplyLookAt reads the overall weight, the head weight and the clamp by
    // their positions 0, 2 and 4.
    lookAtWeights = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
}

// All conditions must hold, so a transition without conditions holds at once.
bool Animator::Holds(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = values[static_cast<size_t>(c.parameter)];
        const bool isInt = Parameters()[static_cast<size_t>(c.parameter)].type == Type::Int;
        const double x = isInt ? v.i : v.f;
        bool holds = false;
        switch (c.mode) {
        case Mode::If:
            holds = v.b;
            break;
        case Mode::IfNot:
            holds = !v.b;
            break;
        case Mode::Greater:
            holds = x > c.threshold;
            break;
        case Mode::Less:
            holds = x < c.threshold;
            break;
        case Mode::Equals:
            // Equality is for integer parameters only, and the threshold is cut to a whole number:
            // 2.9 compares as 2.
            holds = isInt && v.i == static_cast<int>(c.threshold);
            break;
        case Mode::NotEqual:
            holds = isInt && v.i != static_cast<int>(c.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::Advance(int layer, Playing& p, double seconds) {
    const AnimatorController::State* s = StateOf(layer, p);
    if (s == nullptr) {
        return true;
    }
    const double from = p.time;
    const double delta = seconds * s->speed;
    // Negative speed can run a state back to its start but not beyond it.
    p.time = std::max(0.0, from + delta);
    const bool includeFrom = std::exchange(p.fresh, false);
    const AnimationClip* clip = controller ? controller->ClipAt(s->clip) : nullptr;
    // Running backwards fires no events. A step of zero length fires them only for a fresh state,
    // whose events at the starting time are still due.
    if (clip == nullptr || clip->Events().empty() || delta < 0 || (delta == 0 && !includeFrom)) {
        return true;
    }
    // The generation is copied before handlers run. The check tests the reference first, because a
    // destroyed animator has no counter left to compare.
    struct Guard {
        Ref<Animator> self;
        int generation;
    } guard{this, generation};
    return ClipEvents::FireSpan(*clip, GetGameObject(), from, p.time, includeFrom, s->loop, [&guard] {
        const Animator* a = guard.self.Get();
        return a != nullptr && a->generation == guard.generation;
    });
}

bool Animator::StepLayer(int layer, double seconds) {
    LayerRun& run = layers[static_cast<size_t>(layer)];
    // The state whose transitions are tried: the current one, or during an interruptible cross-fade the
    // state faded to.
    const bool fading = run.next.state >= 0;
    Playing& source = fading ? run.next : run.current;
    const double length = Length(layer, source.state);
    // Time and fresh mark are read before Advance, which changes both; the exit time test below
    // needs the old values.
    const double before = source.time / length;
    const bool wasFresh = source.fresh;
    // On false a handler has changed or destroyed the animator, and the layer data behind these
    // references may be gone, so they must not be used any more.
    if (!Advance(layer, run.current, seconds)) {
        return false;
    }
    if (fading) {
        if (!Advance(layer, run.next, seconds)) {
            return false;
        }
        // Fades run forward even when the animator plays backwards, so they still come to an end.
        run.fadeTime += std::abs(seconds);
        if (run.fadeTime >= run.fadeDuration) {
            run.current = run.next;
            EndFade(layer);
            // Transitions out of the state just reached are first tried in the next step.
            return true;
        }
        if (!run.interruptible) {
            return true;
        }
    }
    const double after = source.time / length;
    for (const auto& t : bound->Layers()[static_cast<size_t>(layer)].transitions) {
        // A negative source stands for any state, but such a transition is passed over when it
        // leads to the state already playing. Otherwise it would restart that state for as long as
        // its conditions hold.
        if ((t.from >= 0 && t.from != source.state) || (t.from < 0 && t.to == source.state)) {
            continue;
        }
        if ((t.hasExitTime && !ExitTimeMet(before, after, t.exitTime, wasFresh)) || !Holds(t)) {
            continue;
        }
        // Triggers are used up only by the transition taken, so one that is set stays set until a
        // transition needing it goes through. The first match in list order wins.
        for (const auto& c : t.conditions) {
            if (Parameters()[static_cast<size_t>(c.parameter)].type == Type::Trigger) {
                values[static_cast<size_t>(c.parameter)].b = false;
            }
        }
        Begin(layer, t.to, t.duration, t.offset * Length(layer, t.to), t.interruptible);
        break;
    }
    return true;
}

void Animator::Update(float deltaTime) {
    if (!GetGameObject().ActiveInHierarchy() || !EnsureBound()) {
        return;
    }
    // The turn added by the last update is taken back before posing. On a head that no clip
    // animates it would otherwise add up from frame to frame.
    RestoreLookAtBone();
    const double seconds = static_cast<double>(deltaTime) * speed;
    Ref<Animator> self(this);
    const int started = generation;
    for (int l = 0; l < LayerCount(); ++l) {
        if (!StepLayer(l, seconds)) {
            // The remaining layers, the IK callbacks and the head turn wait for the next update,
            // but the new states are posed now. The binding is checked because ApplyPose reads the
            // machine, which a handler may have removed.
            if (self && bound) {
                ApplyPose();
            }
            return;
        }
    }
    ApplyPose();
    // Handlers run on the finished pose and before ApplyLookAt, so a goal or weight they set
    // counts in this update. The reference is tested first, and a changed generation ends the loop
    // before the machine is read again.
    for (int l = 0; self && generation == started && l < LayerCount(); ++l) {
        if (bound->Layers()[static_cast<size_t>(l)].ikPass) {
            AnimationEvent ik;
            ik.functionName = "OnAnimatorIK";
            ik.intParameter = l;
            NamedHandlers::Send(GetGameObject(), ik);
        }
    }
    if (self) {
        ApplyLookAt();
    }
}

void Animator::ApplyLookAt() {
    // Both weights scale the turn: 0.5 overall and 0.8 for the head give 0.4.
    const float weight = std::clamp(lookAtWeights[0], 0.0f, 1.0f) * std::clamp(lookAtWeights[2], 0.0f, 1.0f);
    Transform* head = weight > 0 ? GetBoneTransform(HumanBodyBones::Head) : nullptr;
    if (head == nullptr) {
        return;
    }
    const Vector3 toGoal = lookAtPosition - head->Position();
    // A goal practically at the head gives no direction to turn to.
    if (toGoal.Magnitude() < 1e-4f) {
        return;
    }
    // The turn from the body's facing to the goal, clamped, shares the head's pose by the weight.
    const Quaternion facing = GetTransform().Rotation();
    const Quaternion goal = Quaternion::LookRotation(toGoal, GetTransform().Up());
    // A clamp of 0 allows the full 180 degrees and 1 allows none. With 0.5 the limit is 90, so a
    // goal 120 degrees to the side turns by 90, and a weight of 0.4 then leaves 36.
    const float limit = 180.0f * (1.0f - std::clamp(lookAtWeights[4], 0.0f, 1.0f));
    const Quaternion turn = Quaternion::RotateTowards(facing, goal, limit) * Quaternion::Inverse(facing);
    lookAtBone = head;
    // Saved before the turn is applied, so that RestoreLookAtBone returns to the animated pose.
    lookAtBoneRest = head->LocalRotation();
    head->SetRotation(
        (Quaternion::Slerp(Quaternion::Identity(), turn, weight) * head->Rotation()).Normalized());
}

void Animator::RestoreLookAtBone() {
    if (Transform* bone = lookAtBone.Get()) {
        bone->SetLocalRotation(lookAtBoneRest);
    }
    // Clearing the reference keeps a later update without a look-at from resetting the bone again.
    lookAtBone = nullptr;
}

// Needs a bound machine, since the blending mode is read from it for each layer. Entries are
// reused between updates, so a layer that is not fading gets an empty target and a fade of 0
// written over its old values.
void Animator::ApplyPose() {
    poseLayers.resize(layers.size());
    for (size_t l = 0; l < layers.size(); ++l) {
        const LayerRun& run = layers[l];
        AnimatorPose::Layer& out = poseLayers[l];
        auto source = [&](const Playing& p) {
            const AnimatorController::State* s = StateOf(static_cast<int>(l), p);
            return AnimatorPose::Source{s != nullptr && controller ? controller->ClipAt(s->clip) : nullptr,
                                        p.time, s != nullptr && s->loop};
        };
        out.from = source(run.current);
        const bool fading = run.next.state >= 0;
        out.to = fading ? source(run.next) : AnimatorPose::Source{};
        // A fade of 0.5 seconds that has run for 0.2 gives 0.4.
        out.fade = fading ? static_cast<float>(std::clamp(run.fadeTime / run.fadeDuration, 0.0, 1.0)) : 0;
        out.weight = run.weight;
        out.blending = bound->Layers()[l].blending;
    }
    pose.Evaluate(GetTransform(), poseLayers);
}

} // namespace Engine
