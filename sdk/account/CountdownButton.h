#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "sdk/account/TimerBase.h"

#include <string>

namespace RillSDK {

// Locks its button while the countdown runs and shows the remaining whole seconds on its label.
class CountdownButton : public TimerBase {
public:
    std::string_view TypeName() const override { return "RillSDK.CountdownButton"; }

    void Awake() override;
    int CountDown() const { return countDown; }

protected:
    void StartCallback() override;
    void StopCallback() override;
    void TickCallback() override { UpdateCountDown(); }

private:
    void DisableButton();
    void EnableButton();
    void UpdateCountDown();

    Engine::Ref<Engine::Button> mButton;
    Engine::Ref<Engine::Text> mText;
    std::string mRestoreContent;
    int countDown = 0;
};

} // namespace RillSDK
