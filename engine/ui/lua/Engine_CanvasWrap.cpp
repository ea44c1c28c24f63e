/*
 * Publishes Canvas to scripts as a Behaviour. Plain fields are bound by name, while the scale
 * factor goes through its accessor pair, so a script assignment runs SetScaleFactor.
 */
#include "engine/ui/lua/Engine_CanvasWrap.h"

#include "engine/render/Camera.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"

namespace Engine {

namespace {

// Free-function form of the getter: the binding passes the canvas as the first parameter.
Canvas& GetRootCanvas(Canvas* self) {
    return self->RootCanvas();
}

} // namespace

void Engine_CanvasWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Canvas, Behaviour>("Canvas");
    r.Function("ForceUpdateCanvases", &LuaFunctionOf<&Canvas::ForceUpdateCanvases>);
    r.Field("renderMode");
    r.Field("sortingOrder");
    r.Field("overrideSorting");
    r.Field("sortingLayerID");
    r.Field("planeDistance");
    r.Var("scaleFactor", &LuaGetter<&Canvas::ScaleFactor>, &LuaSetter<&Canvas::SetScaleFactor>);
    r.Field("referencePixelsPerUnit");
    r.Field("worldCamera");
    // Both root queries are registered without a setter.
    r.Var("isRootCanvas", &LuaGetter<&Canvas::IsRootCanvas>, nullptr);
    r.Var("rootCanvas", &LuaGetter<&GetRootCanvas>, nullptr);
    // Getter and setter name the same event member.
    r.Event("willRenderCanvases", &LuaEventGetter<&Canvas::willRenderCanvases>,
            &LuaEventSetter<&Canvas::willRenderCanvases>);
    r.EndClass();
}

} // namespace Engine
