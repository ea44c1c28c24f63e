/*
 * Registers ContentSizeFitter with Lua as a class based on Behaviour, exposing its horizontal and
 * vertical layout steps and SetDirty as functions; it registers no properties of its own.
 */
#include "engine/ui/Engine_UI_ContentSizeFitterWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/ContentSizeFitter.h"

namespace Engine {

void Engine_UI_ContentSizeFitterWrap::Register(LuaRegistrar& r) {
    r.BeginClass<ContentSizeFitter, Behaviour>("ContentSizeFitter");
    r.Function("SetLayoutHorizontal", &LuaFunctionOf<&ContentSizeFitter::SetLayoutHorizontal>);
    r.Function("SetLayoutVertical", &LuaFunctionOf<&ContentSizeFitter::SetLayoutVertical>);
    r.Function("SetDirty", &LuaFunctionOf<&ContentSizeFitter::SetDirty>);
    r.EndClass();
}

} // namespace Engine
