/*
 * Maps a dialog state to the primary dialog that shows it, and a dialog type to its template path,
 * builder and layer. A caller passes a state to GetDialogType, then uses the resulting type for
 * the other lookups, which scan one small table from the front. The table and the type list are
 * built on first use and kept until exit, so the references and pointers handed out stay valid.
 */
#include "sdk/account/RillSDKDefine.h"

#include "sdk/account/AccountCenterDialog.h"
#include "sdk/account/LinkingDialog.h"
#include "sdk/account/LoginDialog.h"
#include "sdk/account/LoginSuccDialog.h"
#include "sdk/account/MessageDialog.h"

#include <array>

namespace RillSDK {

namespace {

// Indexed by the numeric value of DialogState, so the order here must match those values; moving
// an entry also upsets the number ranges in GetDialogType.
constexpr std::array<std::string_view, 20> kStateNames{
    "NONE",
    "DEFAULT",
    "LOGIN_CHOOSE_ACCOUNT_TYPE",
    "LOGIN_AUTO_LOGIN",
    "LOGIN_LOGOUT",
    "LOGIN_INPUT_PHONE_NUM",
    "LOGIN_INPUT_SMS_CODE",
    "LOGIN_INPUT_PWD",
    "LOGIN_CHOOSE_USERNAME",
    "LOGIN_SUCC",
    "ACCOUNT_CENTER_INFO",
    "SET_PWD_INPUT_SMS_CODE",
    "SET_PWD_INPUT_PWD",
    "SET_PWD_SUCC",
    "BIND_INPUT_PHONE_NUM",
    "BIND_INPUT_SMS_CODE",
    "BINDCHL_INPUT_PHONE_NUM",
    "BINDCHL_INPUT_SMS_CODE",
    "MSG_BOX",
    "LINKING",
};

} // namespace

const std::vector<std::pair<PrimDialogType, DialogData>>& RillSDKDefine::Table() {
    static const std::vector<std::pair<PrimDialogType, DialogData>> table{
        {PrimDialogType::LOGIN, {"UI/System/RillSDK/RillAccountsCanvas", &LoginDialog::GetDialog, 1}},
        {PrimDialogType::ACCOUNT_CENTER,
         {"UI/System/RillSDK/AccountCenterCanvas", &AccountCenterDialog::GetDialog, 1}},
        {PrimDialogType::MESSAGE, {"UI/System/RillSDK/MessageCanvas", &MessageDialog::GetDialog, 2}},
        {PrimDialogType::LOGIN_SUCC,
         {"UI/System/RillSDK/LoginSuccessCanvas", &LoginSuccDialog::GetDialog, 1}},
        {PrimDialogType::LINKING, {"UI/System/Common/LinkingCanvas", &LinkingDialog::GetDialog, 4}},
    };
    return table;
}

// Compares raw numbers: 6 (LOGIN_INPUT_SMS_CODE) lies in 2 to 8 and gives LOGIN, while 0 and
// values above 19 fall through to INVALID.
PrimDialogType RillSDKDefine::GetDialogType(DialogState state) {
    const int v = static_cast<int>(state);
    if (v == 1) {
        return PrimDialogType::INVALID;
    }
    if (v >= 2 && v <= 8) {
        return PrimDialogType::LOGIN;
    }
    if (v == 9) {
        return PrimDialogType::LOGIN_SUCC;
    }
    if (v >= 10 && v <= 17) {
        return PrimDialogType::ACCOUNT_CENTER;
    }
    if (v == 18) {
        return PrimDialogType::MESSAGE;
    }
    if (v == 19) {
        return PrimDialogType::LINKING;
    }
    return PrimDialogType::INVALID;
}

const DialogData* RillSDKDefine::GetDialogData(PrimDialogType dialog) {
    for (const auto& [type, data] : Table()) {
        if (type == dialog) {
            return &data;
        }
    }
    return nullptr;
}

// A type without a table row yields 0, below the table's layers of 1 to 4.
int RillSDKDefine::GetLayer(PrimDialogType dialog) {
    const DialogData* data = GetDialogData(dialog);
    return data != nullptr ? data->Layer : 0;
}

std::optional<std::string> RillSDKDefine::GetTemplatePath(PrimDialogType dialog) {
    const DialogData* data = GetDialogData(dialog);
    return data != nullptr ? std::optional<std::string>(data->Path) : std::nullopt;
}

const std::vector<PrimDialogType>& RillSDKDefine::GetAllDialogType() {
    static const std::vector<PrimDialogType> all = [] {
        std::vector<PrimDialogType> out;
        for (const auto& [type, data] : Table()) {
            out.push_back(type);
        }
        return out;
    }();
    return all;
}

std::string_view RillSDKDefine::StateName(DialogState state) {
    // A negative state turns into a huge unsigned number here, so the single upper bound check
    // covers it too.
    const auto v = static_cast<std::size_t>(state);
    return v < kStateNames.size() ? kStateNames[v] : "?";
}

} // namespace RillSDK
