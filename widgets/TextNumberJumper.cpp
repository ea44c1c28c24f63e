/*
 * Rolls a number by tweening currentValue and writing each step to the text component on the same
 * object. SetValue starts or skips the roll, and SetCurrentText keeps number and text in step.
 */
#include "widgets/TextNumberJumper.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/text/Text.h"
#include "kits/Tween.h"
#include "kits/TweenerOf.h"

#include <string>

namespace Quern::UI {

void TextNumberJumper::Awake() {
    showText = GetGameObject().GetComponent<Engine::Text>();
}

void TextNumberJumper::OnEnable() {
    if (showText && AutoPlay) {
        TestChange();
    }
}

void TextNumberJumper::OnDestroy() {
    StopTweener();
}

// Plays the roll from AutoStartValue to targetValue; OnEnable uses it for AutoPlay.
void TextNumberJumper::TestChange() {
    SetCurrentText(AutoStartValue);
    SetValue(targetValue, true);
}

void TextNumberJumper::SetCurrentText(int value) {
    currentValue = value;
    // Looked up here as well, since this can be called before Awake has found the text.
    if (!showText) {
        showText = GetGameObject().GetComponent<Engine::Text>();
    }
    if (Engine::Text* text = showText.Get()) {
        text->SetText(std::to_string(value));
    }
}

void TextNumberJumper::StopTweener() {
    if (auto tween = std::exchange(jumpTweener, nullptr)) {
        tween->Kill(false);
    }
}

// Stopping a roll leaves currentValue at the last number shown, so a new roll carries on from
// there: interrupted at 40 on the way to 100, a call with 10 rolls from 40 to 10.
void TextNumberJumper::SetValue(int value, bool needJump) {
    targetValue = value;
    StopTweener();
    if (!needJump || value == currentValue) {
        SetCurrentText(value);
        return;
    }
    // The tween's functions hold a checked reference, not a bare pointer, so a step that runs
    // after this component is gone does nothing.
    Engine::Ref<TextNumberJumper> self(this);
    auto tween = Kits::Tween::To<int>([self] { return self ? self.Get()->currentValue : 0; },
                                      [self](int v) {
                                          if (TextNumberJumper* jumper = self.Get()) {
                                              jumper->SetCurrentText(v);
                                          }
                                      },
                                      value, JumpDuration);
    tween->SetTarget(this);
    if (jumpCurve) {
        // The curve is copied into the ease, so changing jumpCurve affects the next roll and not
        // this one.
        tween->SetEase([curve = *jumpCurve](float t) { return curve.Evaluate(t)[0]; });
    }
    jumpTweener = tween;
}

// The duration is stored in JumpDuration and therefore also applies to later SetValue calls.
void TextNumberJumper::SetValueBeginToEnd(int beginValue, int endValue, float duration) {
    JumpDuration = duration;
    SetCurrentText(beginValue);
    SetValue(endValue, true);
}

void TextNumberJumper::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    R::Type& type = R::RegisterType<TextNumberJumper>("TextNumberJumper");
    if (!type.fields.empty()) {
        return;
    }
    R::AddField(type, "JumpDuration", &TextNumberJumper::JumpDuration);
    R::AddCurve(type, "jumpCurve", &TextNumberJumper::jumpCurve);
    R::AddField(type, "AutoPlay", &TextNumberJumper::AutoPlay);
    R::AddField(type, "AutoStartValue", &TextNumberJumper::AutoStartValue);
    R::AddField(type, "targetValue", &TextNumberJumper::targetValue);
}

} // namespace Quern::UI
