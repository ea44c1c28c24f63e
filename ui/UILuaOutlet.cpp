/*
 * Makes the outlet component known to the template loader by name, without registering any fields.
 */
#include "ui/UILuaOutlet.h"

#include "engine/assets/ComponentFieldRegistry.h"

namespace Quernkit {

void UILuaOutlet::RegisterFields() {
    Engine::ComponentFieldRegistry::RegisterType<UILuaOutlet>("UILuaOutlet");
}

} // namespace Quernkit
