/*
 * Flies a tail object along a curve, then shows a bloom object where it lands. setFlyData must run
 * before startFly, as it reads the end points and finds both objects by name. startFly chains two
 * tweens: the flight swaps tail for bloom and starts a one-second hold, whose completion hands the
 * cell back through endCallback. A separate delayed call gives the go-ahead for the next item, so
 * flights of several cells can overlap.
 */
#include "widgets/FlyEffectCell.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"

#include <string>

namespace Quern::UI {

void FlyEffectCell::Init() {
    GetTransform().SetLocalScale({1, 1, 1});
}

void FlyEffectCell::setFlyData(const Engine::LuaTable& data) {
    // A missing point falls back to the zero vector.
    startPosition = data.Get<Engine::Vector3>("startPos").value_or(Engine::Vector3{});
    endPosition = data.Get<Engine::Vector3>("endPos").value_or(Engine::Vector3{});
    const std::string tail = data.Get<std::string>("tailPath").value_or("");
    const std::string bloom = data.Get<std::string>("bloomPath").value_or("");
    // Cells are reused, so the previous flight's objects are dropped first. A name that isn't
    // found leaves its reference null, and startFly then finishes at once. If several children
    // share a name, the last one visited wins.
    tailEffect = nullptr;
    bloomEffect = nullptr;
    for (Engine::Transform* t : GetGameObject().GetComponentsInChildren<Engine::Transform>(true)) {
        const std::string& name = t->GetGameObject().Name();
        if (name == tail) {
            tailEffect = &t->GetGameObject();
        }
        if (name == bloom) {
            bloomEffect = &t->GetGameObject();
        }
    }
}

void FlyEffectCell::readyForNext() {
    if (readyCallback) {
        readyCallback();
    }
}

void FlyEffectCell::startFly(ResetCallback resetCallback, FlyIconCallback endCallback) {
    if (!tailEffect || !bloomEffect) {
        // Nothing to fly: hand the go-ahead and the cell back at once rather than stall the pool.
        if (resetCallback) {
            resetCallback();
        }
        if (endCallback) {
            endCallback(this);
        }
        return;
    }
    flyFactor = 0;
    GetTransform().SetLocalPosition(startPosition);
    tailEffect.Get()->SetActive(true);
    Engine::Ref<FlyEffectCell> self(this);
    // The flight already ends at endPosition, so this tween covers no distance and serves as the
    // hold for the bloom. It stays paused until the flight completes.
    fadeOutSeq = Kits::Tween::LocalMove(GetTransform(), endPosition, 1);
    fadeOutSeq->Pause();
    fadeOutSeq->OnComplete([self, endCallback] {
        if (FlyEffectCell* cell = self.Get()) {
            if (cell->bloomEffect) {
                cell->bloomEffect.Get()->SetActive(false);
            }
            cell->GetTransform().SetLocalPosition({0, 0, 0});
            if (endCallback) {
                endCallback(cell);
            }
        }
    });
    flySeq = Kits::Tween::To(0, 1, flyTime, [self](float t) {
        if (FlyEffectCell* cell = self.Get()) {
            cell->flyFactor = t;
            const Engine::Vector3 a = cell->startPosition, b = cell->endPosition;
            // x moves evenly while y follows the square of the progress: going from (0, 0) to
            // (100, 100), the cell is at (50, 25) when t is 0.5. z takes its end value from the
            // first step.
            cell->GetTransform().SetLocalPosition({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t * t, b.z});
        }
    });
    flySeq->SetTarget(this);
    flySeq->OnComplete([self] {
        if (FlyEffectCell* cell = self.Get()) {
            if (cell->tailEffect) {
                cell->tailEffect.Get()->SetActive(false);
            }
            if (cell->bloomEffect) {
                cell->bloomEffect.Get()->SetActive(true);
            }
            cell->fadeOutSeq->Play();
        }
    });
    readyCallback = std::move(resetCallback);
    // Timed from the start of the flight and not from its end: with the defaults the next item may
    // start after 0.1 seconds, while this one flies for 0.5.
    Kits::Tween::DelayedCall(betweenSpace, [self] {
        if (FlyEffectCell* cell = self.Get()) {
            cell->readyForNext();
        }
    })->SetTarget(this);
}

void FlyEffectCell::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<FlyEffectCell>("FlyEffectCell");
    if (type.fields.empty()) {
        R::AddField(type, "flyTime", &FlyEffectCell::flyTime);
        R::AddField(type, "betweenSpace", &FlyEffectCell::betweenSpace);
    }
}

} // namespace Quern::UI
