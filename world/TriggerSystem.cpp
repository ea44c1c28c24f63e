/*
 * Keeps the registered triggers and works out which ones the player has entered or left.
 * allTriggers holds them by id, triggerOrder lists the same ids in order of registration, and
 * triggeringIds lists those the player is inside; adding and removing must keep these in step.
 * Removed triggers go to one of two pools, which later adds draw from first. Update limits checks
 * by time and distance, OnUpdate compares each trigger with its last known state, and Deliver
 * passes the changes to controllers or script callbacks.
 */
#include "world/TriggerSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/Box2DTrigger.h"
#include "world/CircleTrigger.h"
#include "world/TriggerController.h"

#include <algorithm>

namespace BrixFramework {

TriggerSystem::TriggerSystem() {
    // PoolSize already has its default here; changing it later affects only the limit tested in
    // ReturnTrigger.
    circleTriggersPool.reserve(static_cast<size_t>(PoolSize));
    boxTriggerPool.reserve(static_cast<size_t>(PoolSize));
}

TriggerSystem::~TriggerSystem() = default;

void TriggerSystem::SetPlayer(Engine::Transform* player) {
    if (TriggerSystem* system = Instance()) {
        // Without a player, Update returns before any check, and the triggers stay registered.
        system->playerTrans = player;
    }
}

void TriggerSystem::SetEnabledStatic(bool enabled) {
    if (TriggerSystem* system = Instance()) {
        system->SetEnabled(enabled);
    }
}

void TriggerSystem::SetCallback(Callback enterCB, Callback exitCB) {
    if (TriggerSystem* system = Instance()) {
        // Both callbacks are replaced together; an empty function silences its direction.
        system->enterCallback = std::move(enterCB);
        system->exitCallback = std::move(exitCB);
    }
}

void TriggerSystem::AddCircleTrigger(int id, float centerX, float centerY, float radius) {
    if (TriggerSystem* system = Instance()) {
        // The result is dropped: if the id is taken, the existing trigger stays unchanged and the
        // script is not told. With no controller given, enters and exits are reported only for ids
        // above 0.
        system->AddCircleTrigger(id, centerX, centerY, radius, nullptr);
    }
}

void TriggerSystem::AddBox2DTrigger(int id, float centerX, float centerY, float width, float height,
                                    float angle) {
    if (TriggerSystem* system = Instance()) {
        system->AddBox2DTrigger(id, centerX, centerY, width, height, angle, nullptr);
    }
}

void TriggerSystem::RemoveTrigger(int id) {
    TriggerSystem* system = Instance();
    if (system == nullptr) {
        return;
    }
    auto found = system->allTriggers.find(id);
    if (found == system->allTriggers.end()) {
        return;
    }
    // The trigger goes back to the pool before the erase, which invalidates the iterator.
    system->ReturnTrigger(found->second);
    system->allTriggers.erase(found);
    std::erase(system->triggerOrder, id);
    // Forgetting the id means that removal sends no exit call. If the id is added again around the
    // player, the next check reports a new enter.
    std::erase(system->triggeringIds, id);
}

void TriggerSystem::ClearAllTriggers() {
    TriggerSystem* system = Instance();
    if (system == nullptr) {
        return;
    }
    for (int id : system->triggerOrder) {
        // Register adds each id to both containers, so at() finds an entry for every id in this
        // list.
        system->ReturnTrigger(system->allTriggers.at(id));
    }
    system->allTriggers.clear();
    system->triggerOrder.clear();
    system->triggeringIds.clear();
}

void TriggerSystem::Test() {
    using Engine::Random;
    for (int id = 0; id < 100; ++id) {
        const auto x = static_cast<float>(Random::Range(-500, 500));
        const auto y = static_cast<float>(Random::Range(-500, 500));
        if (Random::Range(0, 2) == 0) {
            AddCircleTrigger(id, x, y, static_cast<float>(Random::Range(1, 10)));
        } else {
            AddBox2DTrigger(id, x, y, static_cast<float>(Random::Range(1, 10)),
                            static_cast<float>(Random::Range(2, 20)),
                            static_cast<float>(Random::Range(-360, 360)));
        }
    }
}

int TriggerSystem::GetAutoID() {
    // Counting down from 0 gives -1, -2 and so on, apart from the positive script ids. After
    // -100000001 has been handed out, the counter returns to 0 and the next id is -1 again.
    if (curAutoID < -100000000) {
        curAutoID = 0;
    }
    return --curAutoID;
}

int TriggerSystem::AddCircleTrigger(float centerX, float centerY, float radius, TriggerController* ctrl) {
    const int id = GetAutoID();
    // After the countdown restarts, an id may still belong to a living trigger; the add then fails
    // and the caller gets 0.
    return AddCircleTrigger(id, centerX, centerY, radius, ctrl) ? id : INVALID_TRIGGER_ID;
}

int TriggerSystem::AddBox2DTrigger(float centerX, float centerY, float width, float height, float angle,
                                   TriggerController* ctrl) {
    const int id = GetAutoID();
    return AddBox2DTrigger(id, centerX, centerY, width, height, angle, ctrl) ? id : INVALID_TRIGGER_ID;
}

bool TriggerSystem::AddCircleTrigger(int id, float centerX, float centerY, float radius,
                                     TriggerController* ctrl) {
    // Tested before a trigger is taken, so a refused add uses up nothing from the pool.
    if (allTriggers.contains(id)) {
        return false;
    }
    auto trigger = TakeCircle(id, centerX, centerY, radius);
    trigger->relateCtrl = ctrl;
    return Register(std::move(trigger));
}

bool TriggerSystem::AddBox2DTrigger(int id, float centerX, float centerY, float width, float height,
                                    float angle, TriggerController* ctrl) {
    if (allTriggers.contains(id)) {
        return false;
    }
    auto trigger = TakeBox(id, centerX, centerY, width, height, angle);
    trigger->relateCtrl = ctrl;
    return Register(std::move(trigger));
}

bool TriggerSystem::Register(std::shared_ptr<BaseTrigger> trigger) {
    // Read before the move below, which leaves the pointer empty.
    const int id = trigger->Id;
    allTriggers.emplace(id, std::move(trigger));
    triggerOrder.push_back(id);
    // Waives the distance test in Update until the next check ends, so a trigger placed around a
    // standing player can be noticed.
    hasNewTrigger = true;
    return true;
}

std::shared_ptr<CircleTrigger> TriggerSystem::TakeCircle(int id, float centerX, float centerY, float radius) {
    if (circleTriggersPool.empty()) {
        return std::make_shared<CircleTrigger>(id, centerX, centerY, radius);
    }
    auto trigger = std::move(circleTriggersPool.back());
    circleTriggersPool.pop_back();
    // The reused object takes on a new id and shape, so a pointer kept from FindTrigger after a
    // removal may come to describe a different trigger.
    trigger->SetData(id, centerX, centerY, radius);
    return trigger;
}

std::shared_ptr<Box2DTrigger> TriggerSystem::TakeBox(int id, float centerX, float centerY, float width,
                                                     float height, float angle) {
    if (boxTriggerPool.empty()) {
        return std::make_shared<Box2DTrigger>(id, centerX, centerY, width, height, angle);
    }
    auto trigger = std::move(boxTriggerPool.back());
    boxTriggerPool.pop_back();
    trigger->SetData(id, centerX, centerY, width, height, angle);
    return trigger;
}

void TriggerSystem::ReturnTrigger(const std::shared_ptr<BaseTrigger>& trigger) {
    // A pooled trigger must not keep its former controller.
    trigger->relateCtrl = nullptr;
    // The static casts check nothing, so the reported type has to match the real class; whatever
    // is not a circle is treated as a box. When its pool is full, the trigger is not kept and is
    // freed with its last reference.
    if (trigger->GetTriggerType() == TRIGGER_TYPE_CIRCLE) {
        if (static_cast<int>(circleTriggersPool.size()) < PoolSize) {
            circleTriggersPool.push_back(std::static_pointer_cast<CircleTrigger>(trigger));
        }
    } else if (static_cast<int>(boxTriggerPool.size()) < PoolSize) {
        boxTriggerPool.push_back(std::static_pointer_cast<Box2DTrigger>(trigger));
    }
}

void TriggerSystem::Update() {
    Engine::Transform* player = playerTrans.Get();
    const float now = Engine::Time::TimeSinceStart();
    // The wait counts from the last check that ran, not from the last frame: with the default 0.2
    // and a check at 10.0, the next comes after 10.2. A frame rejected below for lack of movement
    // does not restart it.
    if (player == nullptr || !(now > preUpdateTime + UpdateInternal)) {
        return;
    }
    const Engine::Vector3 pos = player->Position();
    // prePos is two-dimensional: its y holds the world z.
    const double dx = static_cast<double>(pos.x) - prePos.x;
    const double dz = static_cast<double>(pos.z) - prePos.y;
    // UpdateDis is compared with the squared distance. At the default 0.1, a move of 0.3 (0.09) is
    // not enough, while 0.4 (0.16) is.
    if (!hasNewTrigger && !(dx * dx + dz * dz > static_cast<double>(UpdateDis))) {
        return;
    }
    OnUpdate(pos.x, pos.z);
    hasNewTrigger = false;
    preUpdateTime = now;
    prePos = {pos.x, pos.z};
}

void TriggerSystem::OnUpdate(float posX, float posY) {
    enterList.clear();
    exitList.clear();
    for (int id : triggerOrder) {
        // No handler runs inside this loop; changes are only collected, so the lists being walked
        // are not altered by a callback.
        const bool inside = allTriggers.at(id)->IsInTrigger(posX, posY);
        const auto entered = std::find(triggeringIds.begin(), triggeringIds.end(), id);
        if (entered != triggeringIds.end() && !inside) {
            triggeringIds.erase(entered);
            exitList.push_back(id);
        } else if (entered == triggeringIds.end() && inside) {
            // The state is updated before anything is delivered, so handlers already see the new
            // TriggeringIds. Moving from trigger 3 into trigger 5 leaves only 5 there, then
            // reports enter 5 and exit 3.
            triggeringIds.push_back(id);
            enterList.push_back(id);
        }
    }
    // Handlers may add or remove triggers: deliver from copies.
    Deliver(std::vector(enterList), true);
    Deliver(std::vector(exitList), false);
}

void TriggerSystem::Deliver(const std::vector<int>& ids, bool enter) {
    for (int id : ids) {
        if (id <= 0) {
            // Looked up again at delivery, because an earlier handler of this pass may have
            // removed the trigger; its call is then skipped, as it is when the controller is gone.
            auto found = allTriggers.find(id);
            TriggerController* ctrl = found != allTriggers.end() ? found->second->relateCtrl.Get() : nullptr;
            if (ctrl != nullptr) {
                enter ? ctrl->TriggerEnterCallback() : ctrl->TriggerExitCallback();
            }
        } else if (const Callback callback = enter ? enterCallback : exitCallback) {
            // Called through a local copy, so a handler may replace the callbacks through
            // SetCallback without destroying the function that is running.
            callback(id);
        }
    }
}

} // namespace BrixFramework
