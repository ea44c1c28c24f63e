#include "engine/ui/lua/Engine_CanvasWrap.h"

#include "engine/render/Camera.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"

namespace Engine {

namespace {

Camera* GetWorldCamera(Canvas* self) {
    return self->worldCamera.Get();
}
void SetWorldCamera(Canvas* self, Camera* camera) {
    self->worldCamera = camera;
}
Canvas& GetRootCanvas(Canvas* self) {
    return self->RootCanvas();
}

} // namespace

void Engine_CanvasWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Canvas, Behaviour>("Canvas");
    r.Function("ForceUpdateCanvases", &LuaFunctionOf<&Canvas::ForceUpdateCanvases>);
    r.Var("renderMode", &LuaGetter<&Canvas::renderMode>, &LuaSetter<&Canvas::renderMode>);
    r.Var("sortingOrder", &LuaGetter<&Canvas::SortingOrder>, &LuaSetter<&Canvas::SetSortingOrder>);
    r.Var("overrideSorting", &LuaGetter<&Canvas::overrideSorting>, &LuaSetter<&Canvas::overrideSorting>);
    r.Var("sortingLayerID", &LuaGetter<&Canvas::sortingLayerID>, &LuaSetter<&Canvas::sortingLayerID>);
    r.Var("planeDistance", &LuaGetter<&Canvas::planeDistance>, &LuaSetter<&Canvas::planeDistance>);
    r.Var("scaleFactor", &LuaGetter<&Canvas::ScaleFactor>, &LuaSetter<&Canvas::SetScaleFactor>);
    r.Var("referencePixelsPerUnit", &LuaGetter<&Canvas::referencePixelsPerUnit>,
          &LuaSetter<&Canvas::referencePixelsPerUnit>);
    r.Var("worldCamera", &LuaGetter<&GetWorldCamera>, &LuaSetter<&SetWorldCamera>);
    r.Var("isRootCanvas", &LuaGetter<&Canvas::IsRootCanvas>, nullptr);
    r.Var("rootCanvas", &LuaGetter<&GetRootCanvas>, nullptr);
    r.Event("willRenderCanvases", &LuaEventGetter<&Canvas::willRenderCanvases>,
            &LuaEventSetter<&Canvas::willRenderCanvases>);
    r.EndClass();
}

} // namespace Engine
