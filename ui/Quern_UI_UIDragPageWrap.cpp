/*
 * Makes the drag-page behaviour callable from Lua by listing its functions and fields between
 * BeginClass and EndClass. The three drag callbacks take an event by reference in C++, so they
 * pass through Forward, which receives pointers and checks both before calling the member.
 */
#include "ui/Quern_UI_UIDragPageWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/UIDragPage.h"

namespace {

using Engine::PointerEventData;
using Quern::UI::UIDragPage;

// The drag callbacks as scripts call them: with an event object, nil doing nothing.
template <void (UIDragPage::*Callback)(PointerEventData&)>
void Forward(UIDragPage* self, PointerEventData* e) {
    // The object is tested before the event, so a nil object raises a script error even when the
    // event is nil as well.
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call a drag callback on a nil or destroyed object");
    }
    if (e != nullptr) {
        (self->*Callback)(*e);
    }
}

} // namespace

void Quern_UI_UIDragPageWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<UIDragPage, Behaviour>("UIDragPage");
    r.Function("SetNextPageFunction", &LuaFunctionOf<&UIDragPage::SetNextPageFunction>);
    r.Function("ClearNextPageFunc", &LuaFunctionOf<&UIDragPage::ClearNextPageFunc>);
    r.Function("OnBeginDrag", &LuaFunctionOf<&Forward<&UIDragPage::OnBeginDrag>>);
    r.Function("OnEndDrag", &LuaFunctionOf<&Forward<&UIDragPage::OnEndDrag>>);
    r.Function("OnDrag", &LuaFunctionOf<&Forward<&UIDragPage::OnDrag>>);
    r.Function("BackToOri", &LuaFunctionOf<&UIDragPage::BackToOri>);
    r.Function("GoToNext", &LuaFunctionOf<&UIDragPage::GoToNext>);
    r.Field("IsVertical");
    r.Field("NextPixel");
    r.Field("BackTime");
    r.EndClass();
}
