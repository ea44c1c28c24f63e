/*
 * Plays one pooled effect for its component: takes an instance from EffectFactory, hangs it under
 * the component's transform and hands it back when playing ends. PlayEffect ends the previous
 * effect and asks for a new one, and both the synchronous and the asynchronous request lead to
 * TurnOnEffController, which takes the instance or returns it. A held instance is known by pointer
 * and generation together, since the pool may give the same object to another user. Disabling only
 * schedules the stop on the GameRoot host, and PlayEffect or OnEnable can still cancel it.
 */
#include "render/effects/LazyEffectPlayer.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "foundation/GameRoot.h"
#include "render/UIRendererOrder.h"
#include "render/effects/EffectController.h"
#include "render/effects/EffectFactory.h"

namespace BrixFramework::EffectSystem {

namespace {

// Runs on the GameRoot host, because the player itself is being disabled. The player may be
// destroyed during the wait, so the Ref is read only afterwards.
Engine::Routine StopAtEndOfFrame(Engine::Ref<LazyEffectPlayer> player) {
    co_await Engine::EndOfFrame{};
    if (LazyEffectPlayer* p = player.Get()) {
        p->StopEffect();
    }
}

void SetLayerDeep(Engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (int i = 0; i < t.ChildCount(); ++i) {
        SetLayerDeep(t.GetChild(i), layer);
    }
}

} // namespace

void LazyEffectPlayer::EnableAll(Engine::Transform& trans, bool isEnabled, bool includeInactive) {
    for (LazyEffectPlayer* player :
         trans.GetGameObject().GetComponentsInChildren<LazyEffectPlayer>(includeInactive)) {
        if (!isEnabled) {
            // Stopping first returns the effect at once; OnDisable then holds no effect and
            // schedules no delayed stop.
            player->StopEffect();
        }
        player->SetEnabled(isEnabled);
    }
}

void LazyEffectPlayer::CancelDelayedStop() {
    if (stopEffectRoutine) {
        if (Engine::Behaviour* host = Quern::GameRoot::Host()) {
            host->StopRoutine(stopEffectRoutine);
        }
        // The handle is cleared even when there is no host left to stop the routine on.
        stopEffectRoutine = {};
    }
}

void LazyEffectPlayer::PlayEffect() {
    CancelDelayedStop();
    EndCurrent();
    if (EffectPath.empty()) {
        return;
    }
    // Must be cleared before the request: TurnOnEffController sends back an effect that arrives
    // while this is set, and the synchronous path calls it right away.
    isStoped = false;
    if (IsSync) {
        TurnOnEffController(EffectFactory::CreateEffectSync(EffectPath));
        return;
    }
    // The load can outlast the player, so the callback holds a Ref and returns the instance to the
    // pool when the player is gone.
    EffectFactory::CreateEffectAsync(EffectPath,
                                     [self = Engine::Ref<LazyEffectPlayer>(this)](EffectController* c) {
                                         if (LazyEffectPlayer* player = self.Get()) {
                                             player->TurnOnEffController(c);
                                         } else {
                                             EffectFactory::ReleaseEffect(c);
                                         }
                                     });
}

void LazyEffectPlayer::PlayNamedEffect(std::string_view effPath) {
    EffectPath = effPath;
    PlayEffect();
}

void LazyEffectPlayer::StopEffect() {
    if (EffectController* current = effController.Get();
        current != nullptr && current->Generation() == effGeneration) {
        // The generation test above keeps this order from being written to an instance that was
        // spawned again for another user.
        SetEffectBaseOrder(current, EffectBaseOrder);
    }
    EndCurrent();
    isStoped = true;
}

void LazyEffectPlayer::EndCurrent() {
    if (EffectController* current = effController.Get()) {
        effController.Reset();
        // A pooled instance that went on to another user is no longer ours to end.
        if (current->Generation() == effGeneration && current->GetGameObject().ActiveSelf()) {
            current->TurnOffAndDespawn();
        }
    }
}

void LazyEffectPlayer::TurnOnEffController(EffectController* controller) {
    if (controller == nullptr) {
        return;
    }
    // An asynchronous effect can arrive after the player was stopped or disabled; it then goes
    // straight back to the pool.
    if (WasDestroyed() || !IsEnabled() || isStoped) {
        EffectFactory::ReleaseEffect(controller);
        return;
    }
    // Two asynchronous requests can be open together, as PlayEffect has nothing to end before the
    // first arrives. The later arrival ends the earlier one here.
    if (EffectController* current = effController.Get(); current != nullptr && current != controller) {
        current->TurnOffAndDespawn();
    }
    // Skipped when the current controller is handed in again, so the mask is requested once for
    // it.
    if (NeedUIModelMask && controller != effController.Get()) {
        controller->AddUIModelMask();
    }
    if (sortingOrder == -99) {
        // The nearest canvas that overrides sorting, else the outermost one.
        for (Engine::Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
            Engine::GameObject& go = t->GetGameObject();
            if (t != &GetTransform() && !go.ActiveSelf()) {
                break;
            }
            if (auto* canvas = go.GetComponent<Engine::Canvas>()) {
                // Each canvas replaces the order found below it: order 5 without override under
                // order 20 with override gives first 5, then 20, and the search stops. The result
                // is kept for later effects.
                sortingOrder = canvas->SortingOrder();
                if (canvas->overrideSorting) {
                    break;
                }
            }
        }
    }
    if (IsSetOrder) {
        controller->SetSortingOrder(sortingOrder);
    }
    effController = controller;
    effGeneration = controller->Generation();
    Engine::Transform& t = controller->GetTransform();
    // Local position and scale count from the parent, so they are set after it.
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(Engine::Vector3::Zero());
    t.SetLocalScale(Engine::Vector3::One());
    controller->TurnOn();
    SetLayerDeep(t, GetGameObject().Layer());
    SetEffectBaseOrder(controller, EffectBaseOrder);
}

void LazyEffectPlayer::SetEffectBaseOrder(EffectController* controller, int /*baseOrder*/) {
    if (controller == nullptr) {
        return;
    }
    if (auto* order = controller->GetGameObject().GetComponent<Quern::UI::UIRendererOrder>()) {
        // Takes the field and not the argument, so a new order has to be stored before this is
        // called.
        order->SetBaseOrder(EffectBaseOrder);
    }
}

void LazyEffectPlayer::SetEffectBaseOrder(int baseOrder) {
    EffectBaseOrder = baseOrder;
    SetEffectBaseOrder(effController.Get(), baseOrder);
}

void LazyEffectPlayer::OnEnable() {
    CancelDelayedStop();
    if (PlayOnEnable) {
        PlayEffect();
    }
}

void LazyEffectPlayer::OnDisable() {
    CancelDelayedStop();
    // Set at once and not at the end of the frame, so an asynchronous effect arriving in between
    // is sent back.
    isStoped = true;
    Engine::Behaviour* host = Quern::GameRoot::Host();
    if (effController && host != nullptr && host->IsActiveAndEnabled()) {
        stopEffectRoutine = host->StartRoutine(StopAtEndOfFrame(Engine::Ref<LazyEffectPlayer>(this)));
    }
}

void LazyEffectPlayer::OnDestroy() {
    // An effect still below this object goes down with it.
    if (EffectController* current = effController.Get();
        current != nullptr && current->GetTransform().IsChildOf(GetTransform())) {
        // With the reference gone, StopEffect below despawns nothing; an effect that was moved out
        // from under this object is still returned by it.
        effController.Reset();
    }
    StopEffect();
}

void LazyEffectPlayer::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // Makes repeated calls harmless, such as the one from RateEffectPlayer::RegisterFields.
    if (R::Find("LazyEffectPlayer") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<LazyEffectPlayer>("LazyEffectPlayer");
    R::AddField(type, "EffectPath", &LazyEffectPlayer::EffectPath);
    R::AddField(type, "PlayOnEnable", &LazyEffectPlayer::PlayOnEnable);
    R::AddField(type, "IsSync", &LazyEffectPlayer::IsSync);
    R::AddField(type, "IsSetOrder", &LazyEffectPlayer::IsSetOrder);
    R::AddField(type, "NeedUIModelMask", &LazyEffectPlayer::NeedUIModelMask);
    R::AddField(type, "EffectBaseOrder", &LazyEffectPlayer::EffectBaseOrder);
}

} // namespace BrixFramework::EffectSystem
