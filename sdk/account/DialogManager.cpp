/*
 * Tracks which dialog states are open and shows, hides and unloads the views behind them. Showing
 * a state first closes the other states on its layer, then has the view built if needed. Closing
 * only hides a view; releasing its template is a separate step. Since one view can serve several
 * states, a close takes effect only if the view still shows the state being closed.
 */
#include "sdk/account/DialogManager.h"

#include "engine/core/Log.h"
#include "sdk/account/RillSDKDefine.h"

#include <algorithm>
#include <vector>

namespace RillSDK {

void DialogManager::Init() {
    mDictDialogInfo.clear();
    order.clear();
    mCurrentDialogs.clear();
}

void DialogManager::AddDialog(PrimDialogType dialog, std::string path, DelegateCreator creator, int layer,
                              Engine::GameObject* parent) {
    // Registering a dialog again replaces its entry but keeps its place. A dialog in `order` thus
    // has a map entry, which the unloading loops rely on when they dereference it.
    if (!mDictDialogInfo.contains(dialog)) {
        order.push_back(dialog);
    }
    mDictDialogInfo[dialog] =
        std::make_unique<DialogInfo>(std::move(path), std::move(creator), layer, parent);
}

UIBase* DialogManager::GetDialog(PrimDialogType dialog) {
    auto it = mDictDialogInfo.find(dialog);
    return it != mDictDialogInfo.end() ? it->second->Dialog() : nullptr;
}

bool DialogManager::IsPrimDialogLoaded(PrimDialogType dialog) const {
    auto it = mDictDialogInfo.find(dialog);
    return it != mDictDialogInfo.end() && it->second->isLoaded();
}

void DialogManager::ShowDialogState(DialogState state) {
    const PrimDialogType dialog = RillSDKDefine::GetDialogType(state);
    if (dialog == PrimDialogType::INVALID) {
        return;
    }
    Engine::Log::Info("account dialog state: " + std::string(RillSDKDefine::StateName(state)));
    const int layer = RillSDKDefine::GetLayer(dialog);
    // Collected first, because CloseDialogState erases from the set this loop walks.
    std::vector<DialogState> toClose;
    for (DialogState open : mCurrentDialogs) {
        if (open != state && RillSDKDefine::GetLayer(RillSDKDefine::GetDialogType(open)) == layer) {
            toClose.push_back(open);
        }
    }
    for (DialogState open : toClose) {
        // Passes false so that nothing is unloaded between the old state and the new one, which
        // may use the same view.
        CloseDialogState(open, false);
        // Needed when CloseDialogState did nothing because the view was not loaded or showed
        // another state.
        mCurrentDialogs.erase(open);
    }
    mCurrentDialogs.insert(state);
    if (UIBase* view = GetDialog(dialog)) {
        view->ShowDialog(state);
    }
}

void DialogManager::CloseDialogState(DialogState state, bool gcNow) {
    const PrimDialogType dialog = RillSDKDefine::GetDialogType(state);
    auto it = mDictDialogInfo.find(dialog);
    // Without the isLoaded check, Dialog() would build a view just to close it.
    if (it != mDictDialogInfo.end() && it->second->isLoaded()) {
        UIBase* view = it->second->Dialog();
        if (view->CurrentSubDialog() == state) {
            view->HideDialog();
            mCurrentDialogs.erase(state);
            ClosePrimDialog(dialog, false);
        }
    }
    if (gcNow) {
        UnloadWhenAllClosed();
    }
}

void DialogManager::ClosePrimDialog(PrimDialogType dialog, bool gcNow) {
    auto it = mDictDialogInfo.find(dialog);
    if (it != mDictDialogInfo.end() && it->second->isLoaded()) {
        it->second->Dialog()->SetActive(false);
    }
    if (gcNow) {
        UnloadWhenAllClosed();
    }
}

void DialogManager::CloseAllSubDialog() {
    const std::set<DialogState> open = mCurrentDialogs;
    for (DialogState state : open) {
        CloseDialogState(state, false);
    }
    UnloadWhenAllClosed();
}

void DialogManager::UnloadWhenAllClosed() {
    for (PrimDialogType dialog : order) {
        DialogInfo& info = *mDictDialogInfo[dialog];
        // One active view keeps all templates loaded: with three loaded and one active, nothing is
        // released.
        if (info.isLoaded() && info.Dialog()->Active()) {
            return;
        }
    }
    for (PrimDialogType dialog : order) {
        if (mDictDialogInfo[dialog]->isLoaded()) {
            mDictDialogInfo[dialog]->Unload();
        }
    }
}

void DialogManager::UnloadClosedDialog() {
    for (PrimDialogType dialog : order) {
        DialogInfo& info = *mDictDialogInfo[dialog];
        // Judges each dialog by itself, so with three loaded and one active it releases two.
        if (info.isLoaded() && !info.Dialog()->Active()) {
            info.Unload();
        }
    }
}

} // namespace RillSDK
