#pragma once

#include <string>

namespace RillSDK {

// Deployment settings of the account module.
struct AccountSettings {
    // The phone number of the SMS service that issues verification codes.
    std::string smsReceiver;
    // Development only: accept an account server address over plain http.
    bool allowHttp = false;

    static const AccountSettings& Get() { return Stored(); }
    static void Configure(AccountSettings value) { Stored() = std::move(value); }

private:
    static AccountSettings& Stored() {
        static AccountSettings settings;
        return settings;
    }
};

} // namespace RillSDK
