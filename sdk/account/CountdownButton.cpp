/*
 * Ties a button and its label to the TimerBase countdown: starting locks the button and saves the
 * label text, ticks rewrite the remaining seconds, and stopping unlocks it and puts the text back.
 */
#include "sdk/account/CountdownButton.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace RillSDK {

void CountdownButton::Awake() {
    mButton = GetGameObject().GetComponent<Engine::Button>();
    mText = GetGameObject().GetComponentInChildren<Engine::Text>(true);
}

void CountdownButton::StartCallback() {
    // Must come first, as it saves the label text that UpdateCountDown then overwrites.
    DisableButton();
    UpdateCountDown();
}

void CountdownButton::StopCallback() {
    EnableButton();
}

void CountdownButton::DisableButton() {
    if (Engine::Text* text = mText.Get()) {
        mRestoreContent = text->GetText();
        text->raycastTarget = false;
    }
    if (Engine::Button* button = mButton.Get()) {
        button->SetInteractable(false);
    }
}

void CountdownButton::EnableButton() {
    if (Engine::Button* button = mButton.Get()) {
        button->SetInteractable(true);
    }
    if (Engine::Text* text = mText.Get()) {
        text->SetText(mRestoreContent);
    }
}

void CountdownButton::UpdateCountDown() {
    Engine::Text* text = mText.Get();
    if (text == nullptr) {
        return;
    }
    // Rounds up, so 59.2 shows 60, and the label is rewritten only when the whole number changes.
    const int value = static_cast<int>(std::ceil(mTime));
    if (value != countDown) {
        text->SetText(std::to_string(value));
        countDown = value;
    }
}

} // namespace RillSDK
