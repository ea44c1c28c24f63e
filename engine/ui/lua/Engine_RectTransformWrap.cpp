/*
 * Publishes RectTransform to scripts as a Component. Anchors, pivot and size are bound by name,
 * while the 3D position and the two offsets go through accessor pairs. The free functions turn
 * script integers into the enums that the sizing methods take.
 */
#include "engine/ui/lua/Engine_RectTransformWrap.h"

#include "engine/core/lua/Engine_RectWrap.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"

namespace Engine {

namespace {

// The rectangle is returned by value, so changing the result in a script does not move the
// transform.
Rect GetRect(RectTransform* self) {
    return self->GetRect();
}
// Axis 0 is horizontal, 1 vertical.
void SetSizeWithCurrentAnchors(RectTransform* self, int axis, float size) {
    self->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}
// The edge arrives as a plain integer and must be the value of a RectTransform::Edge enumerator,
// since the cast does no mapping.
void SetInsetAndSizeFromParentEdge(RectTransform* self, int edge, float inset, float size) {
    self->SetInsetAndSizeFromParentEdge(static_cast<RectTransform::Edge>(edge), inset, size);
}

} // namespace

void Engine_RectTransformWrap::Register(LuaRegistrar& r) {
    r.BeginClass<RectTransform, Component>("RectTransform");
    r.Function("SetSizeWithCurrentAnchors", &LuaFunctionOf<&SetSizeWithCurrentAnchors>);
    r.Function("SetInsetAndSizeFromParentEdge", &LuaFunctionOf<&SetInsetAndSizeFromParentEdge>);
    r.Field("anchoredPosition");
    r.Var("anchoredPosition3D", &LuaGetter<&RectTransform::AnchoredPosition3D>,
          &LuaSetter<&RectTransform::SetAnchoredPosition3D>);
    r.Field("sizeDelta");
    r.Field("anchorMin");
    r.Field("anchorMax");
    r.Field("pivot");
    r.Var("offsetMin", &LuaGetter<&RectTransform::OffsetMin>, &LuaSetter<&RectTransform::SetOffsetMin>);
    r.Var("offsetMax", &LuaGetter<&RectTransform::OffsetMax>, &LuaSetter<&RectTransform::SetOffsetMax>);
    // No setter is given: scripts change the rectangle through the sizing functions, anchors,
    // offsets or size.
    r.Var("rect", &LuaGetter<&GetRect>, nullptr);
    r.Event("reapplyDrivenProperties", &LuaEventGetter<&RectTransform::reapplyDrivenProperties>,
            &LuaEventSetter<&RectTransform::reapplyDrivenProperties>);
    r.EndClass();
}

} // namespace Engine
