/*
 * Starts, stops and times the parts of an effect as a tree of PlayControl nodes. Init has to come
 * first: it fills the part lists and has each nested control fill its own, and the other methods
 * work from those lists. setQuality decides whether the sub-level is shown, and Play and Stop
 * reach it only when the quality level is high enough. Play starts the parts directly or after
 * playDelay in a routine, which Stop and disabling cancel. Parts destroyed since Init are skipped,
 * as each Ref is tested before use.
 */
#include "render/effects/PlayControl.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/RuntimeAnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "render/effects/UVAnimation.h"
#include "render/effects/UVScroll.h"
#include "render/effects/UVScroller.h"

#include <algorithm>

namespace {

// The true argument takes in inactive objects too, so parts hidden during Init are known when they
// are shown later.
template <class T> void AppendAll(std::vector<Engine::Ref<T>>& list, const Engine::GameObject& go) {
    for (T* c : go.GetComponentsInChildren<T>(true)) {
        list.emplace_back(c);
    }
}

template <class T> void AppendOwn(std::vector<Engine::Ref<T>>& list, const Engine::GameObject& go) {
    if (T* c = go.GetComponent<T>()) {
        list.emplace_back(c);
    }
}

void SwitchRendererOf(const Engine::Component& c, bool on) {
    if (auto* r = c.GetGameObject().GetComponent<Engine::Renderer>()) {
        r->SetEnabled(on);
    }
}

} // namespace

void PlayControl::Init() {
    // Emptied first, so that a second Init does not list parts twice. levelDict is not emptied;
    // its entry is overwritten when the child is found again.
    childDelayControlList.clear();
    childParticleList.clear();
    childAnimatorList.clear();
    childMeshList.clear();
    childTrailList.clear();
    childUVScrollList.clear();
    Engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::GameObject& child = t.GetChild(i).GetGameObject();
        // Tested before the PlayControl case, so a sub-level that already has a PlayControl goes
        // into levelDict and not among the nested controls, where it would be played whatever the
        // quality level.
        if (child.Name() == HIDE_LAYER) {
            auto& level = child.GetOrAddComponent<PlayControl>();
            level.Init();
            levelDict[1] = &level;
        } else if (auto* own = child.GetComponent<PlayControl>()) {
            childDelayControlList.emplace_back(own);
            own->Init();
        } else {
            // Takes the child's whole subtree. A PlayControl deeper down is therefore not run as a
            // control of its own; its parts join these lists and its delay does not count.
            AppendAll(childParticleList, child);
            AppendAll(childMeshList, child);
            AppendAll(childTrailList, child);
            AppendAll(childUVScrollList, child);
        }
    }
    const Engine::GameObject& self = GetGameObject();
    AppendOwn(childParticleList, self);
    // Animators come only from the control's own object, not from plain children.
    AppendOwn(childAnimatorList, self);
    AppendOwn(childMeshList, self);
    AppendOwn(childTrailList, self);
    AppendOwn(childUVScrollList, self);
}

void PlayControl::setQuality(int level) {
    qualityLevel = level;
    for (auto& [key, control] : levelDict) {
        if (PlayControl* c = control.Get()) {
            Engine::GameObject& go = c->GetGameObject();
            // With key 1, level 0 hides the sub-level and levels 1 and 2 show it. An object
            // already in the wanted state is left alone.
            if (go.ActiveSelf() != (level >= key)) {
                go.SetActive(level >= key);
            }
        }
    }
}

Engine::Routine PlayControl::DelayPlay(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    PlayParts();
}

void PlayControl::Play() {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // A delay of up to a millisecond counts as none, and the parts start within this call. Delays
    // add up down the tree: 0.5 here and 0.3 in a nested control start the nested parts after
    // about 0.8 seconds.
    if (playDelay > 0.001f) {
        delayPlayRoutine = StartRoutine(DelayPlay(playDelay));
    } else {
        PlayParts();
    }
}

void PlayControl::PlayParts() {
    // Levels above qualityLevel are hidden and not played; with the initial -1 the loop does not
    // run at all.
    for (int key = 1; !levelDict.empty() && key <= qualityLevel; ++key) {
        if (auto it = levelDict.find(key); it != levelDict.end() && it->second) {
            it->second->Play();
        }
    }
    for (auto& child : childDelayControlList) {
        if (child && child->GetGameObject().ActiveInHierarchy()) {
            child->Play();
        }
    }
    for (auto& ps : childParticleList) {
        if (ps) {
            // Stop switches the renderer off, so it has to come back on for the particles to show.
            SwitchParticleRender(ps.Get(), true);
            ps->Play();
        }
    }
    for (auto& animator : childAnimatorList) {
        if (animator) {
            SwitchRendererOf(*animator, true);
            // Stop only disables the animator where it stands; rebinding takes it back to its
            // start before it runs again.
            animator->Rebind();
            animator->SetEnabled(true);
        }
    }
    for (auto& r : childMeshList) {
        if (r) {
            r->SetEnabled(true);
        }
    }
    for (auto& scroll : childUVScrollList) {
        if (scroll) {
            scroll->TurnOn();
        }
    }
}

void PlayControl::_stopDelayRoutine() {
    if (delayPlayRoutine) {
        StopRoutine(delayPlayRoutine);
    }
    delayPlayRoutine = {};
}

void PlayControl::Stop() {
    // Comes first so that a start still waiting for its delay cannot bring the parts back after
    // the stop.
    _stopDelayRoutine();
    for (int key = 1; !levelDict.empty() && key <= qualityLevel; ++key) {
        if (auto it = levelDict.find(key); it != levelDict.end() && it->second) {
            it->second->Stop();
        }
    }
    for (auto& child : childDelayControlList) {
        if (child && child->GetGameObject().ActiveInHierarchy()) {
            child->Stop();
        }
    }
    for (auto& ps : childParticleList) {
        if (ps) {
            ps->Pause();
            ps->Stop();
            // Hides particles that are still alive, so the effect disappears at once.
            SwitchParticleRender(ps.Get(), false);
        }
    }
    for (auto& animator : childAnimatorList) {
        if (animator) {
            SwitchRendererOf(*animator, false);
            animator->SetEnabled(false);
        }
    }
    for (auto& r : childMeshList) {
        if (r) {
            r->SetEnabled(false);
        }
    }
    // Trails are not started in PlayParts; they are emptied here so that the old trace does not
    // show in the next use.
    for (auto& trail : childTrailList) {
        if (trail) {
            trail->Clear();
        }
    }
    for (auto& scroll : childUVScrollList) {
        if (scroll) {
            scroll->TurnOff();
        }
    }
}

void PlayControl::SwitchParticleRender(Engine::ParticleSystem* ps, bool on) {
    if (ps == nullptr) {
        return;
    }
    if (auto* r = ps->GetGameObject().GetComponent<Engine::ParticleSystemRenderer>()) {
        r->SetEnabled(on);
    }
}

// One endless part makes the whole effect endless. Parts of the quality sub-level are not counted,
// and meshes, trails and UV scrolls add no time.
float PlayControl::ParticleSystemLength() const {
    float childPart = 0;
    for (const auto& child : childDelayControlList) {
        if (!child) {
            continue;
        }
        const float l = child->ParticleSystemLength();
        // Zero counts as endless too: a nested control with nothing timed and no delay, such as
        // one with only meshes, makes the result -1.
        if (l <= 0) {
            childPart = -1;
            break;
        }
        childPart = std::max(childPart, l);
    }
    float particlePart = 0;
    for (const auto& ps : childParticleList) {
        if (!ps) {
            continue;
        }
        if (ps->main.loop) {
            particlePart = -1;
            break;
        }
        // The last particle can be born at the end of the duration and then lives its full
        // lifetime: delay 0.2, lifetime 1.5 and duration 2 give 3.7 seconds.
        particlePart =
            std::max(particlePart, ps->main.startDelay + ps->main.MaxStartLifetime() + ps->main.duration);
    }
    float animatorPart = 0;
    for (const auto& animator : childAnimatorList) {
        const Engine::RuntimeAnimatorController* controller =
            animator ? animator->GetRuntimeAnimatorController() : nullptr;
        const auto clips =
            controller != nullptr ? controller->AnimationClips() : std::vector<Engine::AnimationClip*>{};
        if (clips.empty() || clips.front() == nullptr) {
            continue;
        }
        // Only the first clip decides, both for looping and for length. An animator without a
        // controller or clips adds nothing.
        if (clips.front()->loop) {
            animatorPart = -1;
            break;
        }
        animatorPart = std::max(animatorPart, clips.front()->length);
    }
    if (childPart < 0 || particlePart < 0 || animatorPart < 0) {
        return -1;
    }
    // The parts run side by side, so the longest one counts and the own delay goes on top: parts
    // of 3.7 and 2.5 with playDelay 0.5 give 4.2. A negative delay counts as zero.
    return std::max({childPart, particlePart, animatorPart}) + std::max(playDelay, 0.0f);
}

void PlayControl::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("PlayControl") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<PlayControl>("PlayControl");
    R::AddField(type, "playDelay", &PlayControl::playDelay);
    // The UV components are registered along with this type, so one call covers them all; once
    // PlayControl is known this is not reached.
    UVScroll::RegisterFields();
    UVAnimation::RegisterFields();
    UVScroller::RegisterFields();
}
