/*
 * Makes the window's string argument known to the field registry; a second call finds the type and
 * does nothing.
 */
#include "ui/UIWindowAsset.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quern::UI {

void UIWindowAsset::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("UIWindowAsset") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<UIWindowAsset>("UIWindowAsset");
    R::AddField(type, "StringArgument", &UIWindowAsset::StringArgument);
}

} // namespace Quern::UI
