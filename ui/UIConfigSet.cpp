/*
 * Makes the sound, type and timing settings of a UI object known to the field registry by name, so
 * templates can fill them in.
 */
#include "ui/UIConfigSet.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void UIConfigSet::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // A second call ends here, before the type and its seven fields are added again.
    if (R::Find("UIConfigSet") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIConfigSet>("UIConfigSet");
    R::AddField(type, "UIType", &UIConfigSet::UIType);
    R::AddField(type, "SourceMode", &UIConfigSet::SourceMode);
    R::AddField(type, "Properity", &UIConfigSet::Properity);
    R::AddField(type, "duration", &UIConfigSet::duration);
    R::AddField(type, "ClickSoundPath", &UIConfigSet::ClickSoundPath);
    R::AddField(type, "OpenSoundPath", &UIConfigSet::OpenSoundPath);
    R::AddField(type, "CloseSoundPath", &UIConfigSet::CloseSoundPath);
}

} // namespace Quern::UI
