#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace Saltmarch {

// Answers the account dialogs for an unattended run: confirms every message box, logs in with the newest
// saved account, or else as a guest. Lives on the game root's object.
class AccountAutopilot : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "AccountAutopilot"; }

protected:
    void Update() override;

private:
    // Clicks the button at `path` of the login or message dialog; false when it is not there to click.
    static bool Press(bool message, std::string_view path);

    int guestAttempts = 0;
};

} // namespace Saltmarch
