/*
 * Ties the closing clip's event, by its exact name, to closing the LOGIN_SUCC state.
 */
#include "sdk/account/LoginSuccTip.h"

#include "sdk/account/DialogCenter.h"

LoginSuccTip::LoginSuccTip() {
    SetHandler("closeAniEndCallback", [this](const Engine::AnimationEvent&) { closeAniEndCallback(); });
}

void LoginSuccTip::closeAniEndCallback() {
    RillSDK::DialogCenter::Instance().CloseDialogState(RillSDK::DialogState::LOGIN_SUCC);
}
