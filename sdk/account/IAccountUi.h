#pragma once

#include "sdk/account/DialogState.h"

#include <functional>
#include <string>
#include <string_view>

namespace RillSDK {

// What the account client asks of the dialogs: a message box, a dialog state, the SMS composer.
class IAccountUi {
public:
    using Action = std::function<void()>;

    virtual ~IAccountUi() = default;
    virtual void ShowMessage(std::string_view title, std::string_view text, Action confirm,
                             Action cancel) = 0;
    virtual void ShowDialogState(DialogState state) = 0;
    virtual void ComposeSms(std::string_view receiver, std::string_view body) = 0;
};

} // namespace RillSDK
