#pragma once

#include "sdk/account/DialogInfo.h"
#include "sdk/account/DialogState.h"
#include "sdk/account/PrimDialogType.h"

#include <map>
#include <memory>
#include <set>

namespace RillSDK {

// The open dialog states (one per layer) and the registered primary dialogs, built from their templates
// on first show and unloaded when nothing is shown.
class DialogManager {
public:
    void Init();
    void AddDialog(PrimDialogType dialog, std::string path, DelegateCreator creator, int layer,
                   Engine::GameObject* parent);
    void ShowDialogState(DialogState state);
    void CloseDialogState(DialogState state, bool gcNow);
    void ClosePrimDialog(PrimDialogType dialog, bool gcNow);
    void CloseAllSubDialog();
    void UnloadWhenAllClosed();
    void UnloadClosedDialog();
    UIBase* GetDialog(PrimDialogType dialog);
    bool IsPrimDialogLoaded(PrimDialogType dialog) const;
    const std::set<DialogState>& OpenStates() const { return mCurrentDialogs; }

private:
    std::map<PrimDialogType, std::unique_ptr<DialogInfo>> mDictDialogInfo;
    // Registration order, which unloading walks.
    std::vector<PrimDialogType> order;
    std::set<DialogState> mCurrentDialogs;
};

} // namespace RillSDK
