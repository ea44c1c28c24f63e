/*
 * Publishes ClickUI to scripts with its click entry and the setter for the function run after a
 * click. The click goes through an adapter that turns the script's pointer into the reference the
 * method takes.
 */
#include "ui/Quern_UI_ClickUIWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/PointerEventData.h"
#include "ui/ClickUI.h"

namespace {

using Quern::UI::ClickUI;

// Scripts hand the event record as a plain object.
void OnPointerClick(ClickUI* self, Engine::PointerEventData* eventData) {
    // Either pointer may be null, and then the call does nothing; the dereference below depends on
    // this test.
    if (self != nullptr && eventData != nullptr) {
        self->OnPointerClick(*eventData);
    }
}

} // namespace

void Quern_UI_ClickUIWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<ClickUI, Behaviour>("ClickUI");
    r.Function("OnPointerClick", &LuaFunctionOf<&OnPointerClick>);
    r.Function("SetFuncAfterClick", &LuaFunctionOf<&ClickUI::SetFuncAfterClick>);
    r.EndClass();
}
