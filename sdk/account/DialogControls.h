#pragma once

#include "sdk/account/CommonCallback.h"
#include "sdk/account/CommonCallbackInfo.h"
#include "sdk/account/DialogState.h"
#include "sdk/account/ResponseAccountInfo.h"
#include "sdk/account/UIBase.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace RillSDK {

// Control access and the request chains shared by the account dialog builders.
class DialogControls {
public:
    static void SetLabel(const UIBase& ui, const std::string& path, std::string_view text);
    static std::string InputText(const UIBase& ui, const std::string& path);
    static void SetInputText(const UIBase& ui, const std::string& path, std::string_view text);
    static void SetInteractable(const UIBase& ui, const std::string& path, bool value);
    static void SetActive(const UIBase& ui, const std::string& path, bool value);
    static bool IsActive(const UIBase& ui, const std::string& path);
    // Masks the field's text when isHide and shows the matching eye button.
    static void RefreshPwdDispMode(const UIBase& ui, const std::string& input, const std::string& btnShow,
                                   const std::string& btnHide, bool isHide);
    // The message box titled "错误" with `text` and no actions.
    static void ShowError(std::string_view text);
    static void OnClick(UIBase& ui, const std::string& path, std::function<void()> action);
    static void OnInput(UIBase& ui, const std::string& path, std::function<void()> action);

    // A login chain to the host's LOGIN slot that shows the banner on success and `stateFail` otherwise.
    static CommonCallbackPtr<ResponseAccountInfo> LoginChain(DialogState stateFail);
    // A chain to `slot` whose success shows `stateSucc`.
    template <class T> static CommonCallbackPtr<T> StateChain(CallbackType slot, DialogState stateSucc);
    // A send-code chain that starts the button's countdown on success.
    static CommonCallbackPtr<CommonCallbackInfo> SendSmsChain(Engine::GameObject* button);
};

} // namespace RillSDK
