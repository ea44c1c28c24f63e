/*
 * Plays legacy clips by keeping a time for each named state and stepping the enabled ones once a
 * frame. Enabling the component enlists it in the animation phase, which calls Step; Step advances
 * the states, firing the events they cross, and ApplyPose then mixes them into the object. Event
 * handlers may call back into Play or Stop, so each state carries a generation counter that shows
 * whether it was restarted or stopped meanwhile.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationPhase.h"
#include "engine/anim/ClipEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

void StepFrame(Animation& a) {
    a.Step(Time::DeltaTime());
}

} // namespace

void Animation::OnEnable() {
    stoppedByDisable.clear();
    AnimationPhase<Animation, &StepFrame>::Enlist(*this);
}

void Animation::Sample() {
    ++sampleCount;
    ApplyPose();
}

// The list may already hold end poses that Advance queued for clips finishing in this step. They
// are applied together with the playing states and cleared here, so they count once.
void Animation::ApplyPose() {
    for (const auto& s : states) {
        if (s->enabled && s->clip) {
            const WrapMode mode = EffectiveWrap(*s);
            AnimatorPose::Layer layer;
            layer.from = {s->clip.Get(), s->time, mode == WrapMode::Loop || mode == WrapMode::PingPong};
            layer.weight = s->weight;
            poseLayers.push_back(layer);
        }
    }
    pose.restoreUnanimated = false;
    pose.Evaluate(GetTransform(), poseLayers);
    poseLayers.clear();
}

void Animation::OnDisable() {
    stoppedByDisable.clear();
    // The names are collected before Stop, which clears the enabled flags they are chosen by.
    for (const auto& s : states) {
        if (s->enabled) {
            stoppedByDisable.push_back(s->name);
        }
    }
    stoppedByDisableFrame = Time::FrameCount();
    Stop();
}

bool Animation::StoppedByDisable(std::string_view name) const {
    return stoppedByDisableFrame == Time::FrameCount() &&
           std::ranges::find(stoppedByDisable, name) != stoppedByDisable.end();
}

void Animation::Start() {
    if (playAutomatically && clip) {
        Play();
    }
}

void Animation::AddClip(AnimationClip& c, std::string_view name) {
    // A known name only has its clip swapped; the state keeps its place in the order, its time and
    // whether it is playing.
    if (AnimationState* s = GetState(name)) {
        s->clip = &c;
        return;
    }
    states.push_back(std::make_unique<AnimationState>(std::string(name), Ref<AnimationClip>(&c)));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states, [&](const auto& s) { return s->name == name; });
}

AnimationState* Animation::GetState(std::string_view name) {
    auto it = std::ranges::find_if(states, [&](const auto& s) { return s->name == name; });
    return it != states.end() ? it->get() : nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (target == nullptr || !GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    for (auto& s : states) {
        if (s.get() != target && s->enabled) {
            Rewind(*s);
        }
    }
    // A state that is already playing starts over. Marking it fresh makes events at time 0 due
    // again.
    target->time = 0;
    target->enabled = true;
    target->fresh = true;
    ++target->generation;
    return true;
}

bool Animation::Play() {
    if (!clip) {
        return false;
    }
    std::string name = clip->Name();
    // A state already under the clip's name is played as it is, even if it holds another clip.
    if (GetState(name) == nullptr) {
        AddClip(*clip, name);
    }
    return Play(name);
}

bool Animation::IsPlaying(std::string_view name) const {
    auto it = std::ranges::find_if(states, [&](const auto& s) { return s->name == name; });
    return it != states.end() && (*it)->enabled;
}

bool Animation::IsPlaying() const {
    return std::ranges::any_of(states, [](const auto& s) { return s->enabled; });
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        Rewind(*s);
    }
}

void Animation::Stop() {
    for (auto& s : states) {
        Rewind(*s);
    }
}

void Animation::Rewind(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    ++s.generation;
}

// The first setting that is not Default wins: the state's, then the component's, then the clip's.
// With the first two at Default and a looping clip, the result is Loop.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    for (WrapMode m : {s.wrapMode, wrapMode, s.clip ? s.clip->wrapMode : WrapMode::Default}) {
        if (m != WrapMode::Default) {
            return m;
        }
    }
    return WrapMode::Once;
}

void Animation::Step(float seconds) {
    // Works on a snapshot, since handlers may start, stop or add states during the loop. The
    // enabled flag is checked again for each state because an earlier handler may have stopped it.
    std::vector<AnimationState*> playing;
    for (auto& s : states) {
        if (s->enabled) {
            playing.push_back(s.get());
        }
    }
    Ref<Animation> self(this);
    for (AnimationState* s : playing) {
        // A handler may have removed the state or destroyed this component.
        if (!self || std::ranges::none_of(states, [&](const auto& p) { return p.get() == s; })) {
            return;
        }
        if (s->enabled) {
            Advance(*s, static_cast<double>(seconds) * s->speed);
        }
    }
    if (self) {
        ApplyPose();
    }
}

void Animation::Advance(AnimationState& s, double seconds) {
    // Returns before the fresh mark is cleared, so events at the start stay due until time first
    // moves forward.
    if (!s.clip || seconds <= 0) {
        return;
    }
    double length = s.clip->length;
    double from = s.time;
    double to = from + seconds;
    bool includeFrom = std::exchange(s.fresh, false);
    WrapMode mode = EffectiveWrap(s);
    // A clip without length must not enter the loop below, which would never end because nothing
    // is subtracted from the time.
    if ((mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0) {
        // Each pass over the end fires the clip's remaining events, then its first ones again.
        while (to >= length) {
            if (!Fire(s, from, length, includeFrom)) {
                return;
            }
            // With a length of 2, a step of 1 from 1.5 gives 2.5: the events up to 2 fire, 0.5 is
            // left, and the events from 0 to 0.5 follow.
            to -= length;
            from = 0;
            includeFrom = true;
        }
        // The time is stored only if no handler stepped in; otherwise it would overwrite the
        // position set by a restart.
        if (Fire(s, from, to, includeFrom)) {
            s.time = to;
        }
        return;
    }
    if (from >= length && !includeFrom) {
        return; // clamped at the end
    }
    if (!Fire(s, from, std::min(to, length), includeFrom)) {
        return;
    }
    if (to < length) {
        s.time = to;
    } else if (mode == WrapMode::ClampForever) {
        s.time = length;
    } else {
        // Rewind disables the state and sets its time to 0, so ApplyPose would no longer see it.
        // The end pose is queued separately to be shown once.
        AnimatorPose::Layer end;
        end.from = {s.clip.Get(), length, false};
        end.weight = s.weight;
        poseLayers.push_back(end);
        Rewind(s);
    }
}

bool Animation::Fire(AnimationState& s, double from, double to, bool includeFrom) {
    Ref<Animation> self(this);
    const int generation = s.generation;
    Ref<AnimationClip> c = s.clip;
    return ClipEvents::FireRange(*c, GetGameObject(), from, to, includeFrom,
                                 [&] { return self && s.generation == generation; });
}

} // namespace Engine
