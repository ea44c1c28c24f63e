#pragma once

#include "sdk/account/DialogData.h"
#include "sdk/account/DialogState.h"
#include "sdk/account/PrimDialogType.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RillSDK {

// The state-to-dialog map and the primary-dialog table (template, builder, layer) in registration order.
class RillSDKDefine {
public:
    static PrimDialogType GetDialogType(DialogState state);
    static int GetLayer(PrimDialogType dialog);
    static std::optional<std::string> GetTemplatePath(PrimDialogType dialog);
    static const std::vector<PrimDialogType>& GetAllDialogType();
    static const DialogData* GetDialogData(PrimDialogType dialog);
    // The state's name as written in the enumeration.
    static std::string_view StateName(DialogState state);

private:
    static const std::vector<std::pair<PrimDialogType, DialogData>>& Table();
};

} // namespace RillSDK
