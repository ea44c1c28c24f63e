#pragma once

#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"

// On the welcome banner's root: the closing clip's end event closes the banner.
class LoginSuccTip : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    LoginSuccTip();
    std::string_view TypeName() const override { return "LoginSuccTip"; }

    void closeAniEndCallback();
};
