#pragma once

#include "sdk/account/UIBase.h"

namespace RillSDK {

// The welcome banner; its closing animation's end event closes it (LoginSuccTip).
class LoginSuccDialog {
public:
    struct GObjName {
        static constexpr const char* LABEL_WELCOME = "BgPanel/Text/";
    };
    static constexpr const char* CLOSE_CLIP = "OutLoginSuccessAni";

    static std::shared_ptr<UIBase> GetDialog(Engine::GameObject& go);
};

} // namespace RillSDK
