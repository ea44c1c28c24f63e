/*
 * Plays named animation states and reports how they end. Awake records the state names, which
 * startAni and startAniLoop check before playing. A startAni request made while the component is
 * not active waits in cachedAniName until OnEnable plays it, and OnDisable drops any waiting
 * request and interrupts what is playing.
 */
#include "ui/UIAni.h"

#include "engine/anim/Animation.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/UIController.h"

#include <algorithm>

namespace Quern::UI {

UIAni::UIAni() {
    SetHandler("finishAniEndCallback",
               [this](const Engine::AnimationEvent& e) { finishAniEndCallback(e.stringParameter); });
    SetHandler("OnAnimEvent", [this](const Engine::AnimationEvent& e) { OnAnimEvent(e.stringParameter); });
}

void UIAni::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIAni") == nullptr) {
        R::RegisterType<UIAni>("UIAni");
    }
}

void UIAni::Awake() {
    _ani = GetGameObject().GetComponent<Engine::Animation>();
    if (Engine::Animation* ani = _ani.Get()) {
        // The names are taken once, so a state added to the component later is not found by
        // HasState.
        for (const auto& state : ani->States()) {
            tempName.push_back(state->name);
        }
    }
}

void UIAni::OnEnable() {
    if (!cachedAniName.empty()) {
        // Moved to a local first because startAni takes a reference and may write cachedAniName
        // itself.
        const std::string name = std::move(cachedAniName);
        cachedAniName.clear();
        startAni(name, false);
    }
}

void UIAni::OnDisable() {
    clear();
}

void UIAni::clear() {
    cachedAniName.clear();
    Engine::Animation* ani = _ani.Get();
    if (ani == nullptr) {
        return;
    }
    // A listener may destroy this component during Invoke. The local reference and the copied
    // names stay valid then, and the test after each call leaves before a member is touched.
    Engine::Ref<UIAni> self(this);
    const auto names = tempName;
    for (const std::string& name : names) {
        // The animation component may have stopped its states just before, in the same deactivation.
        if (ani->IsPlaying(name) || ani->StoppedByDisable(name)) {
            onInterrupt.Invoke(name);
            if (!self || !_ani) {
                return;
            }
        }
    }
    ani->Stop();
}

bool UIAni::HasState(const std::string& name) const {
    return std::find(tempName.begin(), tempName.end(), name) != tempName.end();
}

void UIAni::startAni(const std::string& aniName, bool sampleAtStart) {
    Engine::Animation* ani = _ani.Get();
    if (ani == nullptr) {
        return;
    }
    // Stopping first makes a repeated request begin again from the start.
    if (ani->IsPlaying(aniName)) {
        ani->Stop(aniName);
    }
    if (!IsActiveAndEnabled()) {
        // Holds one name, so a later request replaces an earlier one; sampleAtStart is not kept.
        cachedAniName = aniName;
        return;
    }
    if (HasState(aniName)) {
        // Undoes the Loop mode that startAniLoop may have left on the component.
        ani->wrapMode = Engine::WrapMode::Default;
        ani->Play(aniName);
        if (sampleAtStart) {
            ani->Sample();
        }
    }
}

void UIAni::startAniLoop(const std::string& aniName) {
    Engine::Animation* ani = _ani.Get();
    if (ani != nullptr && HasState(aniName)) {
        ani->wrapMode = Engine::WrapMode::Loop;
        ani->Play(aniName);
    }
}

// Raises no onInterrupt, unlike clear.
void UIAni::stopAni(const std::string& aniName) {
    Engine::Animation* ani = _ani.Get();
    if (ani != nullptr && ani->IsPlaying(aniName)) {
        ani->Stop(aniName);
    }
}

void UIAni::finishAniEndCallback(const std::string& aniName) {
    onFinish.Invoke(aniName);
}

void UIAni::OnAnimEvent(const std::string& evName) {
    if (auto* controller = GetGameObject().GetComponentInParent<UIController>()) {
        controller->OnAnimEvent(evName);
    }
}

} // namespace Quern::UI
