/*
 * Publishes the looping list's methods, settings, events and layout values to Lua. Most entries
 * bind a member of ScrollRectLoop directly. The free functions ahead of Register adapt the rest,
 * where a member takes an event by reference, an enum or a wrapped object reference that the
 * script side passes as a pointer or a number. They hold no state, so each call acts straight on
 * the list it is given.
 */
#include "ui/ScrollRectLoopWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "ui/ScrollRectLoop.h"

namespace {

using Engine::PointerEventData;

// The event-system callbacks as scripts call them: with an event object, nil doing nothing.
template <void (ScrollRectLoop::*Callback)(PointerEventData&)>
void Forward(ScrollRectLoop* self, PointerEventData* e) {
    // This comes before the event check, so a nil list raises an error even when the event is nil
    // too.
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call a pointer callback on a nil or destroyed object");
    }
    // The callbacks take a reference, which cannot stand for nil, so the pointer is tested before
    // it is dereferenced.
    if (e != nullptr) {
        (self->*Callback)(*e);
    }
}

void Rebuild(ScrollRectLoop* self, int stage) {
    // The stage must be the number of a CanvasUpdate value, as the cast takes it unchanged.
    self->Rebuild(static_cast<Engine::CanvasUpdate>(stage));
}
Engine::GameObject* GetTempNewCell(ScrollRectLoop* self) {
    return self->tempNewCell.Get();
}
void SetTempNewCell(ScrollRectLoop* self, Engine::GameObject* cell) {
    self->tempNewCell = cell;
}
// Builds a new vector, so editing the result leaves the component as it was until the list is
// assigned back through SetObjectsToFill. Order and length are kept, null entries included, so
// positions match those in the component.
std::vector<Engine::Object*> GetObjectsToFill(ScrollRectLoop* self) {
    std::vector<Engine::Object*> out;
    for (const auto& o : self->objectsToFill) {
        out.push_back(o.Get());
    }
    return out;
}
void SetObjectsToFill(ScrollRectLoop* self, std::vector<Engine::Object*> objects) {
    // Replaces the whole list rather than adding to it; an empty vector clears it.
    self->objectsToFill.assign(objects.begin(), objects.end());
}
// Enums cross to scripts as their integer values, here and in the visibility pairs below, so
// renumbering an enum changes what existing scripts mean by a number.
int GetMovementType(ScrollRectLoop* self) {
    return static_cast<int>(self->movementType);
}
void SetMovementType(ScrollRectLoop* self, int value) {
    // The number is stored as given, so it has to be one of the MovementType values.
    self->movementType = static_cast<ScrollRectLoop::MovementType>(value);
}
int GetHorizontalVisibility(ScrollRectLoop* self) {
    return static_cast<int>(self->horizontalScrollbarVisibility);
}
void SetHorizontalVisibility(ScrollRectLoop* self, int value) {
    self->horizontalScrollbarVisibility = static_cast<ScrollRectLoop::ScrollbarVisibility>(value);
}
int GetVerticalVisibility(ScrollRectLoop* self) {
    return static_cast<int>(self->verticalScrollbarVisibility);
}
void SetVerticalVisibility(ScrollRectLoop* self, int value) {
    self->verticalScrollbarVisibility = static_cast<ScrollRectLoop::ScrollbarVisibility>(value);
}

} // namespace

void ScrollRectLoopWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using CellEvent = Engine_Events_UIEventWrap<int, GameObject*>;
    using ValueEvent = Engine_Events_UIEventWrap<Vector2>;
    using L = ScrollRectLoop;
    // The entries up to EndClass belong to this class. The names in quotes are what scripts use,
    // so changing one breaks its callers even if the C++ member stays the same.
    r.BeginClass<ScrollRectLoop, Behaviour>("ScrollRectLoop");
    r.Function("SetTotalCountWithStartIndex", &LuaFunctionOf<&L::SetTotalCountWithStartIndex>);
    // The spelling is the same as the C++ method's, and scripts have to use it too.
    r.Function("SrollToCell", &LuaFunctionOf<&L::SrollToCell>);
    r.Function("RefillCellsFromEnd", &LuaFunctionOf<&L::RefillCellsFromEnd>);
    r.Function("Test", &LuaFunctionOf<&L::Test>);
    r.Function("RefillCells", &LuaFunctionOf<&L::RefillCells>);
    r.Function("IsActive", &LuaFunctionOf<&L::IsActive>);
    r.Function("StopMovement", &LuaFunctionOf<&L::StopMovement>);
    r.Function("GotoTop", &LuaFunctionOf<&L::GotoTop>);
    r.Function("SetEnableTouch", &LuaFunctionOf<&L::SetEnableTouch>);
    // Each pointer callback gets its own instance of Forward, with the member to call fixed as a
    // template argument.
    r.Function("OnScroll", &LuaFunctionOf<&Forward<&L::OnScroll>>);
    r.Function("OnInitializePotentialDrag", &LuaFunctionOf<&Forward<&L::OnInitializePotentialDrag>>);
    r.Function("OnBeginDrag", &LuaFunctionOf<&Forward<&L::OnBeginDrag>>);
    r.Function("OnDrag", &LuaFunctionOf<&Forward<&L::OnDrag>>);
    r.Function("OnEndDrag", &LuaFunctionOf<&Forward<&L::OnEndDrag>>);
    // This names the free function above with its int parameter, not the member of the same name,
    // which takes the enum.
    r.Function("Rebuild", &LuaFunctionOf<&Rebuild>);
    r.Function("LayoutComplete", &LuaFunctionOf<&L::LayoutComplete>);
    r.Function("GraphicUpdateComplete", &LuaFunctionOf<&L::GraphicUpdateComplete>);
    r.Function("CalculateLayoutInputHorizontal", &LuaFunctionOf<&L::CalculateLayoutInputHorizontal>);
    r.Function("CalculateLayoutInputVertical", &LuaFunctionOf<&L::CalculateLayoutInputVertical>);
    r.Function("SetLayoutHorizontal", &LuaFunctionOf<&L::SetLayoutHorizontal>);
    r.Function("SetLayoutVertical", &LuaFunctionOf<&L::SetLayoutVertical>);
    r.Var("poolSize", &LuaGetter<&L::poolSize>, &LuaSetter<&L::poolSize>);
    // Goes through the converting pair, because the component holds references while scripts
    // exchange plain object pointers.
    r.Var("objectsToFill", &LuaGetter<&GetObjectsToFill>, &LuaSetter<&SetObjectsToFill>);
    r.Field("threshold");
    r.Field("reverseDirection");
    r.Field("rubberScale");
    r.Var("tempNewCell", &LuaGetter<&GetTempNewCell>, &LuaSetter<&SetTempNewCell>);
    r.Field("MaxShowCount");
    // Reading and writing go through different members: an assignment in a script runs
    // setTotalCount instead of storing into a field. The content, velocity and position entries
    // below are paired with setters in the same way.
    r.Var("totalCount", &LuaGetter<&L::totalCount>, &LuaSetter<&L::setTotalCount>);
    r.Var("content", &LuaGetter<&L::content>, &LuaSetter<&L::setContent>);
    r.Field("horizontal");
    r.Field("vertical");
    r.Var("movementType", &LuaGetter<&GetMovementType>, &LuaSetter<&SetMovementType>);
    r.Field("elasticity");
    r.Field("inertia");
    r.Field("decelerationRate");
    r.Field("scrollSensitivity");
    r.Field("horizontalScrollbar");
    r.Field("verticalScrollbar");
    r.Var("horizontalScrollbarVisibility", &LuaGetter<&GetHorizontalVisibility>,
          &LuaSetter<&SetHorizontalVisibility>);
    r.Var("verticalScrollbarVisibility", &LuaGetter<&GetVerticalVisibility>,
          &LuaSetter<&SetVerticalVisibility>);
    r.Field("horizontalScrollbarSpacing");
    r.Field("verticalScrollbarSpacing");
    // With no setter given, scripts can reach the event object but have no way to put another in
    // its place.
    r.Var("onValueChanged", &LuaGetter<&ValueEvent::Of<&L::onValueChanged>>, nullptr);
    r.Var("onCellChanged", &LuaGetter<&CellEvent::Of<&L::onCellChanged>>, nullptr);
    r.Var("velocity", &LuaGetter<&L::velocity>, &LuaSetter<&L::setVelocity>);
    r.Var("normalizedPosition", &LuaGetter<&L::normalizedPosition>, &LuaSetter<&L::setNormalizedPosition>);
    r.Var("horizontalNormalizedPosition", &LuaGetter<&L::horizontalNormalizedPosition>,
          &LuaSetter<&L::setHorizontalNormalizedPosition>);
    r.Var("verticalNormalizedPosition", &LuaGetter<&L::verticalNormalizedPosition>,
          &LuaSetter<&L::setVerticalNormalizedPosition>);
    // The layout values are results of methods, so they are bound for reading only.
    r.Var("minWidth", &LuaGetter<&L::MinWidth>, nullptr);
    r.Var("preferredWidth", &LuaGetter<&L::PreferredWidth>, nullptr);
    r.Var("flexibleWidth", &LuaGetter<&L::FlexibleWidth>, nullptr);
    r.Var("minHeight", &LuaGetter<&L::MinHeight>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&L::PreferredHeight>, nullptr);
    r.Var("flexibleHeight", &LuaGetter<&L::FlexibleHeight>, nullptr);
    r.Var("layoutPriority", &LuaGetter<&L::LayoutPriority>, nullptr);
    r.EndClass();
}
