/*
 * Gives dialog builders access to controls by path and builds the callback chains their requests
 * need. A lookup that finds no control turns a setter into a no-op. Each chain runs a
 * RillSDKAccountCore callback, then shows the next dialog or starts a countdown, then calls the
 * host slot if the answer allows it, and finally takes the progress dialog down.
 */
#include "sdk/account/DialogControls.h"

#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "sdk/account/DialogCenter.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/TextConst.h"

namespace RillSDK {

void DialogControls::SetLabel(const UIBase& ui, const std::string& path, std::string_view text) {
    if (auto* label = ui.GetInteractor<Engine::Text>(path)) {
        label->SetText(text);
    }
}

std::string DialogControls::InputText(const UIBase& ui, const std::string& path) {
    auto* input = ui.GetInteractor<Engine::InputField>(path);
    // A missing field reads the same as an empty one, so callers cannot tell the two apart.
    return input != nullptr ? input->GetText() : std::string();
}

void DialogControls::SetInputText(const UIBase& ui, const std::string& path, std::string_view text) {
    if (auto* input = ui.GetInteractor<Engine::InputField>(path)) {
        input->SetText(text);
    }
}

void DialogControls::SetInteractable(const UIBase& ui, const std::string& path, bool value) {
    if (auto* button = ui.GetInteractor<Engine::Button>(path)) {
        button->SetInteractable(value);
    }
}

void DialogControls::SetActive(const UIBase& ui, const std::string& path, bool value) {
    if (Engine::GameObject* go = ui.GetControlObject(path)) {
        go->SetActive(value);
    }
}

bool DialogControls::IsActive(const UIBase& ui, const std::string& path) {
    Engine::GameObject* go = ui.GetControlObject(path);
    return go != nullptr && go->ActiveSelf();
}

void DialogControls::RefreshPwdDispMode(const UIBase& ui, const std::string& input,
                                        const std::string& btnShow, const std::string& btnHide, bool isHide) {
    if (auto* field = ui.GetInteractor<Engine::InputField>(input)) {
        field->contentType =
            isHide ? Engine::InputField::ContentType::Password : Engine::InputField::ContentType::Standard;
    }
    SetActive(ui, btnHide, isHide);
    SetActive(ui, btnShow, !isHide);
}

void DialogControls::ShowError(std::string_view text) {
    DialogCenter::Instance().ShowMessage(TextConst::TITLE_ERROR, text, nullptr, nullptr);
}

void DialogControls::OnClick(UIBase& ui, const std::string& path, std::function<void()> action) {
    // The handler owns the action, so whatever the action captures by reference or pointer must
    // live as long as the handler; an empty action would throw std::bad_function_call on the first
    // click.
    ui.AddEventHandler(EventType::ON_CLICK, path, [action = std::move(action)](const std::any&) {
        action();
        return true;
    });
}

void DialogControls::OnInput(UIBase& ui, const std::string& path, std::function<void()> action) {
    // The event argument is dropped, so an action that needs the new text reads it itself, for
    // example through InputText.
    ui.AddEventHandler(EventType::ON_INPUT_CHANGE, path, [action = std::move(action)](const std::any&) {
        action();
        return true;
    });
}

CommonCallbackPtr<ResponseAccountInfo> DialogControls::LoginChain(DialogState stateFail) {
    // A login that CallbackLogin answers with false shows stateFail and is not reported to the
    // host; with stateFail set to NONE the dialogs do not change.
    return std::make_shared<CommonCallback<ResponseAccountInfo>>(
        RillSDKAccount::Instance().UserCallbackDict(), CallbackType::LOGIN,
        DialogCenter::ChangeStateWhenSucc(
            [](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
                return RillSDKAccountCore::Instance().CallbackLogin(code, info);
            },
            DialogState::LOGIN_SUCC, stateFail),
        &DialogCenter::CallbackStopProgressBar);
}

template <class T> CommonCallbackPtr<T> DialogControls::StateChain(CallbackType slot, DialogState stateSucc) {
    std::shared_ptr<const UserCallbackMap> slots;
    // NONE leaves the map null, and CallUserCallback returns at once on a null map, so the host
    // hears nothing.
    if (slot != CallbackType::NONE) {
        slots = RillSDKAccount::Instance().UserCallbackDict();
    }
    // Failure has NONE as its next state, so the asking dialog stays open and only the progress
    // dialog closes.
    return std::make_shared<CommonCallback<T>>(
        slots, slot,
        DialogCenter::ChangeStateWhenSucc(
            [](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
                return RillSDKAccountCore::Instance().CallbackSdkCommon(code, info);
            },
            stateSucc, DialogState::NONE),
        &DialogCenter::CallbackStopProgressBar);
}

// The template's body is in this source file, so other files can link only the types instantiated
// here; a further record type needs its own line.
template CommonCallbackPtr<ResponseAccountInfo> DialogControls::StateChain<ResponseAccountInfo>(CallbackType,
                                                                                                DialogState);
template CommonCallbackPtr<CommonCallbackInfo> DialogControls::StateChain<CommonCallbackInfo>(CallbackType,
                                                                                              DialogState);

CommonCallbackPtr<CommonCallbackInfo> DialogControls::SendSmsChain(Engine::GameObject* button) {
    // No map or slot is needed: AddTimerMaskWhenSucc answers false, so CommonCallback does not
    // reach the host call.
    return std::make_shared<CommonCallback<CommonCallbackInfo>>(
        nullptr, CallbackType::NONE,
        DialogCenter::AddTimerMaskWhenSucc(
            [](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
                return RillSDKAccountCore::Instance().CallbackRequestSmsCode(code, info);
            },
            button),
        &DialogCenter::CallbackStopProgressBar);
}

} // namespace RillSDK
