#include "engine/anim/Animation.h"

#include "engine/anim/NamedHandlers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

std::vector<Ref<Animation>> animations;
// Registered again when a component is enabled, since a player loop reset drops every system.
int animationSystem = 0;

void StepAll() {
    std::erase_if(animations, [](const Ref<Animation>& a) { return !a; });
    auto due = animations;
    for (auto& a : due) {
        if (a && a->IsActiveAndEnabled()) {
            a->Step(Time::DeltaTime());
        }
    }
}

} // namespace

void Animation::OnEnable() {
    if (std::ranges::find(animations, Ref<Animation>(this)) == animations.end()) {
        animations.emplace_back(this);
    }
    if (!PlayerLoop::HasSystem(animationSystem)) {
        animationSystem = PlayerLoop::AddSystem(PlayerLoop::Phase::Animation, StepAll);
    }
}

void Animation::OnDisable() {
    Stop();
}

void Animation::Start() {
    if (playAutomatically && clip) {
        Play();
    }
}

void Animation::AddClip(AnimationClip& c, std::string_view name) {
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

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    for (WrapMode m : {s.wrapMode, wrapMode, s.clip ? s.clip->wrapMode : WrapMode::Default}) {
        if (m != WrapMode::Default) {
            return m;
        }
    }
    return WrapMode::Once;
}

void Animation::Step(float seconds) {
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
}

void Animation::Advance(AnimationState& s, double seconds) {
    if (!s.clip || seconds <= 0) {
        return;
    }
    double length = s.clip->length;
    double from = s.time;
    double to = from + seconds;
    bool includeFrom = std::exchange(s.fresh, false);
    WrapMode mode = EffectiveWrap(s);
    if ((mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0) {
        // Each pass over the end fires the clip's remaining events, then its first ones again.
        while (to >= length) {
            if (!Fire(s, from, length, includeFrom)) {
                return;
            }
            to -= length;
            from = 0;
            includeFrom = true;
        }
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
        Rewind(s);
    }
}

bool Animation::Fire(AnimationState& s, double from, double to, bool includeFrom) {
    Ref<Animation> self(this);
    int generation = s.generation;
    Ref<AnimationClip> c = s.clip;
    // A copy: handlers may add events to the shared clip.
    std::vector<AnimationEvent> events = c->Events();
    for (const AnimationEvent& e : events) {
        double t = e.time;
        if (t > to || t < from || (t == from && !includeFrom)) {
            continue;
        }
        if (NamedHandlers::Send(GetGameObject(), e) == 0) {
            Log::Warning("Animation event '" + e.functionName + "' on " + GetGameObject().Name() +
                         " has no receiver");
        }
        if (!self || s.generation != generation) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
