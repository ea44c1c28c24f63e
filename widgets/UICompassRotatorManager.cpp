/*
 * Keeps a ring of rotators arranged around a chosen entry, either at once through
 * SetHighlightRotator or step by step through HighlightRotator and its routine Animate. Both paths
 * turn ring offsets from the chosen entry into slots, with the chosen entry at offset 0 and so at
 * slot 0. An animated change holds one routine handle and one callback, and EndAnimation releases
 * both whether the routine finishes or is replaced. Field registration at the end lets the
 * settings and the item list be stored and loaded as JSON.
 */
#include "widgets/UICompassRotatorManager.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "widgets/UICompassRotator.h"

#include <algorithm>

namespace Quern::UI {

// Needs a non-empty list: with no entries the upper bound would be -1, below the lower one, which
// std::clamp does not allow.
int UICompassRotatorManager::Clamp(int index) const {
    return std::clamp(index, 0, static_cast<int>(Rotators.size()) - 1);
}

// Takes the shorter way round the ring. With 8 entries and m = 0, entry 7 gives 7, which is above
// 4 and becomes -1, while entry 4 stays at 4.
int UICompassRotatorManager::Offset(int i, int m) const {
    const int count = static_cast<int>(Rotators.size());
    int o = i - m;
    if (o > count / 2) {
        o -= count;
    }
    if (o < -(count / 2)) {
        o += count;
    }
    return o;
}

void UICompassRotatorManager::SyncConfig() {
    // A slot count of zero or less is replaced before it reaches the items.
    if (NumSlot <= 0) {
        NumSlot = 8;
    }
    for (const auto& r : Rotators) {
        if (UICompassRotator* rotator = r.Get()) {
            rotator->SetRotInfo(NumSlot, AngleOffset);
        }
    }
}

void UICompassRotatorManager::OnInvalidate() {
    if (RotateTime <= 0) {
        RotateTime = 1;
    }
    if (HighlightSetTime <= 0) {
        HighlightSetTime = 0.5f;
    }
    if (HighlightResetTime <= 0) {
        HighlightResetTime = 0.5f;
    }
    SyncConfig();
}

void UICompassRotatorManager::SetHighlightRotator(int index) {
    if (Rotators.empty()) {
        return;
    }
    const int m = Clamp(index);
    for (int i = 0; i < static_cast<int>(Rotators.size()); ++i) {
        if (UICompassRotator* rotator = Rotators[static_cast<size_t>(i)].Get()) {
            const int o = Offset(i, m);
            // The slot is the negated offset: with m = 2, entry 3 goes to slot -1 and entry 1 to
            // slot 1.
            rotator->SetSlot(-o);
            if (o == 0) {
                rotator->SetToHighlight(HighlightOffset);
            }
        }
    }
}

int UICompassRotatorManager::GetRotatorSlot(int index) const {
    if (Rotators.empty()) {
        return 0;
    }
    // An empty entry also answers 0, so a result of 0 alone doesn't prove that an item stands at
    // the highlight slot.
    const UICompassRotator* rotator = Rotators[static_cast<size_t>(Clamp(index))].Get();
    return rotator != nullptr ? rotator->GetSlot() : 0;
}

void UICompassRotatorManager::EndAnimation() {
    running = {};
    // The handle and the stored callback are emptied before the call, so a callback that starts
    // another animation finds no routine to stop and is not called a second time.
    if (auto callback = std::exchange(rotCallback, nullptr)) {
        callback();
    }
}

void UICompassRotatorManager::HighlightRotator(int index, std::function<void()> callback) {
    if (running) {
        StopRoutine(running);
    }
    // The replaced animation's callback runs here, before the new one is stored over it.
    EndAnimation();
    rotCallback = std::move(callback);
    running = StartRoutine(Animate(index));
}

Engine::Routine UICompassRotatorManager::Animate(int index) {
    // Looked up afresh after each wait, since the item may be gone or the list changed by then.
    const auto chosen = [&]() -> UICompassRotator* {
        return Rotators.empty() ? nullptr : Rotators[static_cast<size_t>(Clamp(index))].Get();
    };
    // An item already at slot 0 skips the whole sequence, and the callback still runs.
    if (UICompassRotator* item = chosen(); item != nullptr && item->GetSlot() != 0) {
        const int s = item->GetSlot();
        // The item at the highlight slot steps back into the ring first.
        for (const auto& r : Rotators) {
            if (UICompassRotator* rotator = r.Get(); rotator != nullptr && rotator->GetSlot() == 0) {
                if (!rotator->IsAtNormalPos()) {
                    co_await rotator->MoveBackFromHighlight(HighlightResetTime);
                }
                break;
            }
        }
        // The direction comes from the chosen item's slot before the turn and is shared, so the
        // ring turns one way.
        const bool clockwise = s > 0;
        const int m = Clamp(index);
        for (int i = 0; i < static_cast<int>(Rotators.size()); ++i) {
            UICompassRotator* rotator = Rotators[static_cast<size_t>(i)].Get();
            if (rotator != nullptr && i != m) {
                // These turns start without being awaited; the wait on the chosen item below has
                // the same duration and covers them.
                rotator->RotateToSlotNoYield(-Offset(i, m), clockwise, RotateTime);
            }
        }
        if (UICompassRotator* target = chosen()) {
            co_await target->RotateToSlot(0, clockwise, RotateTime);
        }
        if (UICompassRotator* target = chosen()) {
            co_await target->MoveToHighlight(HighlightSetTime, HighlightOffset);
        }
    }
    EndAnimation();
}

void UICompassRotatorManager::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<UICompassRotatorManager>("UICompassRotatorManager");
    // A repeated call would otherwise add each field twice.
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "NumSlot", &UICompassRotatorManager::NumSlot);
    R::AddField(type, "AngleOffset", &UICompassRotatorManager::AngleOffset);
    R::AddField(type, "HighlightOffset", &UICompassRotatorManager::HighlightOffset);
    R::AddField(type, "RotateTime", &UICompassRotatorManager::RotateTime);
    R::AddField(type, "HighlightSetTime", &UICompassRotatorManager::HighlightSetTime);
    R::AddField(type, "HighlightResetTime", &UICompassRotatorManager::HighlightResetTime);
    R::AddField(type, "TestTargetIndex", &UICompassRotatorManager::TestTargetIndex);
    type.fields.push_back(
        {"Rotators",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             nlohmann::json list = nlohmann::json::array();
             for (const auto& r : static_cast<const UICompassRotatorManager&>(c).Rotators) {
                 list.push_back(refs.Store(r.Get()));
             }
             return list;
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             auto& rotators = static_cast<UICompassRotatorManager&>(c).Rotators;
             rotators.clear();
             for (const nlohmann::json& entry : v.is_array() ? v : nlohmann::json::array()) {
                 // An entry that resolves to nothing, or to another type, is still added as null,
                 // so later entries keep their ring positions.
                 rotators.emplace_back(dynamic_cast<UICompassRotator*>(refs.Resolve(entry)));
             }
         }});
}

} // namespace Quern::UI
