/*
 * Exposes the vertical list to scripts as a ScrollRectLoop without further members.
 */
#include "ui/ScrollRectLoopVerticalWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "ui/ScrollRectLoopVertical.h"

void ScrollRectLoopVerticalWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<ScrollRectLoopVertical, ScrollRectLoop>("ScrollRectLoopVertical");
    r.EndClass();
}
