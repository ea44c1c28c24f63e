#pragma once

#include "sdk/account/UIBase.h"

namespace RillSDK {

// The message box: title, text, OK and cancel, with its content read from the account client.
class MessageDialog {
public:
    struct GObjName {
        static constexpr const char* LABEL_TITLE = "Bg/MessageGroup/MessageTitleText";
        static constexpr const char* LABEL_TEXT = "Bg/MessageGroup/MessageText";
        static constexpr const char* BUTTON_OK = "Bg/MessageGroup/OkButton";
        static constexpr const char* BUTTON_CANCEL = "Bg/MessageGroup/CancleButton";
    };

    static std::shared_ptr<UIBase> GetDialog(Engine::GameObject& go);
};

} // namespace RillSDK
