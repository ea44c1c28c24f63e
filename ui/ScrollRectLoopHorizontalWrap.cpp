/*
 * Exposes the horizontal list to scripts as a ScrollRectLoop that adds no members.
 */
#include "ui/ScrollRectLoopHorizontalWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "ui/ScrollRectLoopHorizontal.h"

void ScrollRectLoopHorizontalWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<ScrollRectLoopHorizontal, ScrollRectLoop>("ScrollRectLoopHorizontal");
    r.EndClass();
}
