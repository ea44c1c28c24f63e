#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

namespace Quern::UI {

enum class UITYPE : int { Window = 0, Control = 1, Button = 2 };

enum class SOURCEMODE : int {
    默认音效 = 0,           // default sound
    定制音效 = 1,           // custom sound
    无音效 = 2,             // no sound
    逻辑控制是否有音效 = 3, // the logic decides whether there is a sound
};

// Sound paths and display time that a template sets on a window or button.
class UIConfigSet : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "UIConfigSet"; }

    UITYPE UIType = UITYPE::Window;
    SOURCEMODE SourceMode = SOURCEMODE::默认音效;
    int Properity = -1;
    // Seconds the splash window stays up.
    float duration = 1;
    // Empty means silent.
    std::string ClickSoundPath;
    std::string OpenSoundPath;
    std::string CloseSoundPath;

    // Registers the type's template fields; safe to call more than once.
    static void RegisterFields();
};

} // namespace Quern::UI
