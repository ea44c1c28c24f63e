/*
 * Publishes the nine text anchors to scripts, three rows (upper, middle, lower) by three columns
 * (left, center, right). Each number is cast from its C++ enumerator, so reordering the enum
 * changes what scripts see, and any number stored outside the code would then name another anchor.
 */
#include "engine/ui/lua/Engine_TextAnchorWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "engine/ui/text/TextAnchor.h"

namespace Engine {

void Engine_TextAnchorWrap::Register(LuaRegistrar& r) {
    r.BeginEnum<TextAnchor>("TextAnchor");
    r.EnumValue("UpperLeft", static_cast<int>(TextAnchor::UpperLeft));
    r.EnumValue("UpperCenter", static_cast<int>(TextAnchor::UpperCenter));
    r.EnumValue("UpperRight", static_cast<int>(TextAnchor::UpperRight));
    r.EnumValue("MiddleLeft", static_cast<int>(TextAnchor::MiddleLeft));
    r.EnumValue("MiddleCenter", static_cast<int>(TextAnchor::MiddleCenter));
    r.EnumValue("MiddleRight", static_cast<int>(TextAnchor::MiddleRight));
    r.EnumValue("LowerLeft", static_cast<int>(TextAnchor::LowerLeft));
    r.EnumValue("LowerCenter", static_cast<int>(TextAnchor::LowerCenter));
    r.EnumValue("LowerRight", static_cast<int>(TextAnchor::LowerRight));
    r.EndEnum();
}

} // namespace Engine
