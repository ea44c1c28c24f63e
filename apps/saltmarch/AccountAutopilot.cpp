/*
 * Looks once a frame at which account dialogs are open and presses at most one button, so a login
 * moves forward over several frames. Update picks the button by priority, the message box first,
 * and Press finds it and clicks it through the ordinary pointer event.
 */
#include "apps/saltmarch/AccountAutopilot.h"

#include "engine/core/Log.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/widgets/Button.h"
#include "sdk/account/DialogCenter.h"
#include "sdk/account/RillUtils.h"

namespace Saltmarch {

namespace {

using RillSDK::DialogState;

// A guest login that keeps failing is not tried again and again.
constexpr int kGuestAttempts = 3;

} // namespace

bool AccountAutopilot::Press(bool message, std::string_view path) {
    auto& manager = RillSDK::DialogCenter::Instance().Manager();
    RillSDK::UIBase* view =
        manager.GetDialog(message ? RillSDK::PrimDialogType::MESSAGE : RillSDK::PrimDialogType::LOGIN);
    Engine::GameObject* go =
        view != nullptr ? RillSDK::RillUtils::GetSceneObject(view->GetSceneObject(), path) : nullptr;
    auto* button = go != nullptr ? go->GetComponent<Engine::Button>() : nullptr;
    // A hidden or disabled button counts as not there, so a later frame simply tries again.
    if (button == nullptr || !go->ActiveInHierarchy() || !button->IsInteractable()) {
        return false;
    }
    Engine::Log::Info("account autopilot: pressing " + std::string(path));
    Engine::PointerEventData data;
    return Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(
        go, data, &Engine::IPointerClickHandler::OnPointerClick);
}

void AccountAutopilot::Update() {
    if (!RillSDK::DialogCenter::HasInstance()) {
        return;
    }
    const auto& open = RillSDK::DialogCenter::Instance().Manager().OpenStates();
    // While linking is open nothing is pressed, not even a message box.
    if (open.contains(DialogState::LINKING)) {
        return;
    }
    if (open.contains(DialogState::MSG_BOX)) {
        Press(true, "Bg/MessageGroup/OkButton");
    } else if (open.contains(DialogState::LOGIN_CHOOSE_USERNAME)) {
        Press(false, "Dialogs/ChooseAccountDialog/LoginButton/");
    } else if (open.contains(DialogState::LOGIN_CHOOSE_ACCOUNT_TYPE) && guestAttempts < kGuestAttempts) {
        // Only a click that was delivered uses up an attempt, so frames spent waiting for the
        // button cost nothing. The count is not reset, and after three this branch stays closed.
        guestAttempts += Press(false, "Dialogs/AccountDialog/BtnGuest/") ? 1 : 0;
    }
}

} // namespace Saltmarch
