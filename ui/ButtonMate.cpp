/*
 * Turns a held pointer into button events. OnPointerDown stamps the time, Update compares that
 * stamp with the clock each frame, and a release or an exit clears isDown, which stops Update.
 * Both test the modes in the same order, so the repeating modes run only with holdClick, on by
 * default, switched off.
 */
#include "ui/ButtonMate.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/widgets/Button.h"

#include <algorithm>

namespace Quern::UI {

void ButtonMate::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("ButtonMate") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<ButtonMate>("ButtonMate");
    R::AddField(type, "holdClick", &ButtonMate::holdClick);
    R::AddField(type, "holdDelay", &ButtonMate::holdDelay);
    R::AddField(type, "holdMultiClick", &ButtonMate::holdMultiClick);
    R::AddField(type, "interval", &ButtonMate::interval);
    R::AddField(type, "holdMultiQuickClick", &ButtonMate::holdMultiQuickClick);
    R::AddField(type, "intervalMax", &ButtonMate::intervalMax);
    R::AddField(type, "intervalMin", &ButtonMate::intervalMin);
}

void ButtonMate::Awake() {
    tgtBtn = GetGameObject().GetComponent<Engine::Button>();
}

void ButtonMate::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    isDown = true;
    const float now = Engine::Time::TimeSinceStart();
    if (holdClick) {
        lastIsDownTime = now;
    } else if (holdMultiClick) {
        lastClickTime = now;
    } else if (holdMultiQuickClick) {
        lastClickTime = now;
        curInterval = intervalMax;
    }
}

void ButtonMate::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    isDown = false;
}

void ButtonMate::OnPointerExit(Engine::PointerEventData& /*eventData*/) {
    isDown = false;
}

void ButtonMate::Update() {
    if (!isDown) {
        return;
    }
    const float now = Engine::Time::TimeSinceStart();
    if (holdClick) {
        if (lastIsDownTime > 0 && now - lastIsDownTime > holdDelay) {
            // Marks this press as spent: the test for a stamp above 0 fails until the next
            // OnPointerDown, so one hold raises one event.
            lastIsDownTime = -1;
            onHoldClick.Invoke();
        }
    } else if (holdMultiClick) {
        if (now - lastClickTime > interval) {
            lastClickTime = now;
            Click();
        }
    } else if (holdMultiQuickClick) {
        if (now - lastClickTime > curInterval) {
            lastClickTime = now;
            // Each click shortens the next wait by 0.05 down to intervalMin: with the defaults the
            // waits run 0.5, 0.45, 0.4 and so on to 0.2.
            curInterval = std::max(curInterval - 0.05f, intervalMin);
            Click();
        }
    }
}

void ButtonMate::Click() {
    // Without a Button on the object there is nothing to click.
    if (Engine::Button* btn = tgtBtn.Get()) {
        btn->onClick.Invoke();
    }
}

} // namespace Quern::UI
