/*
 * Publishes UIController to scripts on top of QController. Most entries bind a member function
 * directly. The free functions here adapt the rest: they drop an argument, read a Lua table into
 * C++ strings, or give one script name two argument lists. Register ties the names to these
 * functions, and scripts find them by those exact strings.
 */
#include "ui/Quern_UI_UIControllerWrap.h"

#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaValue.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "kits/touch/TouchButton.h"
#include "ui/EmojiText.h"
#include "ui/ScrollRectLoop.h"
#include "ui/UIAni.h"
#include "ui/UIController.h"

namespace {

using Quern::UI::UIController;

// The arguments to open with are not used.
void BeforeOpen(UIController* self, const Engine::LuaValue& /*onOpenArgs*/, std::function<void()> doOpen) {
    // The unused parameter keeps its place in the signature so that the script's callback, passed
    // after the opening arguments, lands in doOpen.
    self->BeforeOpen(doOpen);
}

// Each item's field "text" in its string form; any other item fails the whole call.
void SetDropdownItems(UIController* self, Engine::Dropdown* dropdown, const Engine::LuaTable& itemInfos) {
    lua_State* L = itemInfos.State();
    // Collected in full before the dropdown is touched, so a bad item throws while the dropdown
    // still has its old entries.
    std::vector<std::string> texts;
    // A table without a Lua state skips the reading and leaves the list empty; the dropdown is
    // then still called, with no texts.
    if (L != nullptr) {
        // The height to return to on every way out. With top = 3 the items table sits at 4, the
        // current item at 5 and its text at 6.
        const int top = lua_gettop(L);
        itemInfos.Push(L);
        // An empty table gives 0 and the loop does not run. The length is only well defined for a
        // list without holes; a nil inside the counted range fails the table test below.
        const int n = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            // Uses the absolute index top + 1 for the items table, which stays right whatever is
            // pushed above it. The raw read ignores metamethods on the list.
            lua_rawgeti(L, top + 1, i);
            if (!lua_istable(L, -1)) {
                // A C++ exception does not restore the Lua stack, so the table and the item are
                // removed before throwing.
                lua_settop(L, top);
                throw Engine::LuaException("SetDropdownItems: item " + std::to_string(i) + " is not a table");
            }
            // Unlike the raw read of the item, this follows an __index metamethod, so a text
            // supplied by the item's metatable counts too.
            lua_getfield(L, -1, "text");
            const int type = lua_type(L, -1);
            if (type == LUA_TSTRING || type == LUA_TNUMBER) {
                // A number is converted in place on the stack, which leaves the item's own field a
                // number: 12 becomes "12". The characters must be copied before the pop below, as
                // Lua guarantees the pointer only while the value is on the stack. The copy ends
                // at the first zero byte.
                texts.emplace_back(lua_tostring(L, -1));
            } else if (type == LUA_TBOOLEAN) {
                // lua_tostring gives null for a boolean, so the words are written out here. A
                // false value is therefore a valid text, not a missing one.
                texts.emplace_back(lua_toboolean(L, -1) != 0 ? "true" : "false");
            } else {
                // Reached when the field is nil, a table, a function or another type without a
                // plain string form. Three values are on the stack at this point, and all are
                // dropped.
                lua_settop(L, top);
                throw Engine::LuaException("SetDropdownItems: item " + std::to_string(i) + " has no text");
            }
            // Removes the text and its item, so each round starts with the items table on top
            // again.
            lua_pop(L, 2);
        }
        // Removes the items table itself, leaving the stack as the caller had it.
        lua_settop(L, top);
    }
    self->SetDropdownItems(dropdown, texts);
}

// The short script form, without sampling at the start. The callback arrives by value and is moved
// on, which spares another copy of the function reference.
void StartAni(UIController* self, const std::string& aniName, Engine::LuaFunction callback) {
    self->startAni(aniName, std::move(callback), false);
}

// The long script form, where the script decides about sampling. It is a separate function because
// a function pointer carries its full parameter list and no default arguments.
void StartAniSampled(UIController* self, const std::string& aniName, Engine::LuaFunction callback,
                     bool sampleAtStart) {
    self->startAni(aniName, std::move(callback), sampleAtStart);
}

// The form without a duration: costTime is left out of the call, so UIController decides how the
// value is reached.
void SetSliderStepped(UIController* self, Engine::Slider* slider, float targetValue) {
    self->SetSliderValue(slider, targetValue);
}

// The form with a duration, which passes the script's costTime on unchanged.
void SetSliderTimed(UIController* self, Engine::Slider* slider, float targetValue, float costTime) {
    self->SetSliderValue(slider, targetValue, costTime);
}

} // namespace

void Quern_UI_UIControllerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    // QController is named as the base class; its lookups, such as GetControl and FindGameObject,
    // are registered in Quern_QControllerWrap and not repeated here.
    r.BeginClass<UIController, Quern::QController>("UIController");
    // Binds the adapter above, not the member function, because scripts pass an additional
    // argument for opening.
    r.Function("BeforeOpen", &LuaFunctionOf<&BeforeOpen>);
    r.Function("PlayOpenAni", &LuaFunctionOf<&UIController::PlayOpenAni>);
    r.Function("PlayCloseAni", &LuaFunctionOf<&UIController::PlayCloseAni>);
    r.Function("DestroySelf", &LuaFunctionOf<&UIController::DestroySelf>);
    r.Function("CallLuaFunc", &LuaFunctionOf<&UIController::CallLuaFunc>);
    // From here on, most listener entries come as an Add and a Clear name. Both strings of a pair
    // are part of the script interface, so renaming a C++ method must not change them.
    r.Function("AddTextOnClick", &LuaFunctionOf<&UIController::AddTextOnClick>);
    r.Function("ClearTextOnClick", &LuaFunctionOf<&UIController::ClearTextOnClick>);
    r.Function("AddButtonOnClick", &LuaFunctionOf<&UIController::AddButtonOnClick>);
    r.Function("ClearButtonOnClick", &LuaFunctionOf<&UIController::ClearButtonOnClick>);
    r.Function("SetButtonProp", &LuaFunctionOf<&UIController::SetButtonProp>);
    r.Function("AddToggleOnValueChanged", &LuaFunctionOf<&UIController::AddToggleOnValueChanged>);
    r.Function("ClearToggleOnValueChanged", &LuaFunctionOf<&UIController::ClearToggleOnValueChanged>);
    r.Function("AddInputFieldOnValueChanged", &LuaFunctionOf<&UIController::AddInputFieldOnValueChanged>);
    r.Function("ClearInputFieldOnValueChanged", &LuaFunctionOf<&UIController::ClearInputFieldOnValueChanged>);
    r.Function("AddInputFieldOnEndEdit", &LuaFunctionOf<&UIController::AddInputFieldOnEndEdit>);
    r.Function("ClearInputFieldOnEndEdit", &LuaFunctionOf<&UIController::ClearInputFieldOnEndEdit>);
    r.Function("AddSliderOnValueChanged", &LuaFunctionOf<&UIController::AddSliderOnValueChanged>);
    r.Function("ClearSliderOnValueChanged", &LuaFunctionOf<&UIController::ClearSliderOnValueChanged>);
    r.Function("AddScrollbarOnValueChanged", &LuaFunctionOf<&UIController::AddScrollbarOnValueChanged>);
    r.Function("ClearScrollbarOnValueChanged", &LuaFunctionOf<&UIController::ClearScrollbarOnValueChanged>);
    // Binds the adapter that reads the Lua table; the member function itself takes a list of
    // strings.
    r.Function("SetDropdownItems", &LuaFunctionOf<&SetDropdownItems>);
    r.Function("AddDropdownOnValueChanged", &LuaFunctionOf<&UIController::AddDropdownOnValueChanged>);
    r.Function("ClearDropdownOnValueChanged", &LuaFunctionOf<&UIController::ClearDropdownOnValueChanged>);
    r.Function("AddScrollRectOnValueChanged", &LuaFunctionOf<&UIController::AddScrollRectOnValueChanged>);
    r.Function("ClearScrollRectOnValueChanged", &LuaFunctionOf<&UIController::ClearScrollRectOnValueChanged>);
    r.Function("AddScrollRectOnCellChanged", &LuaFunctionOf<&UIController::AddScrollRectOnCellChanged>);
    // The cell-changed names are not symmetrical: the Add name above has no "Loop", this one has.
    // Scripts must use each as it is spelled here.
    r.Function("ClearScrollRectLoopOnCellChanged",
               &LuaFunctionOf<&UIController::ClearScrollRectLoopOnCellChanged>);
    r.Function("AddScrollRectLoopVOnValueChanged",
               &LuaFunctionOf<&UIController::AddScrollRectLoopVOnValueChanged>);
    r.Function("ClearScrollRectLoopVOnValueChanged",
               &LuaFunctionOf<&UIController::ClearScrollRectLoopVOnValueChanged>);
    r.Function("AddButtonOnHoldClick", &LuaFunctionOf<&UIController::AddButtonOnHoldClick>);
    r.Function("ClearButtonOnHoldClick", &LuaFunctionOf<&UIController::ClearButtonOnHoldClick>);
    r.Function("AddButtonOnDown", &LuaFunctionOf<&UIController::AddButtonOnDown>);
    r.Function("ClearButtonOnDown", &LuaFunctionOf<&UIController::ClearButtonOnDown>);
    r.Function("AddButtonOnUp", &LuaFunctionOf<&UIController::AddButtonOnUp>);
    r.Function("ClearButtonOnUp", &LuaFunctionOf<&UIController::ClearButtonOnUp>);
    r.Function("AddAniOnFinish", &LuaFunctionOf<&UIController::AddAniOnFinish>);
    r.Function("ClearAniOnFinish", &LuaFunctionOf<&UIController::ClearAniOnFinish>);
    r.Function("AddAniOnInterrupt", &LuaFunctionOf<&UIController::AddAniOnInterrupt>);
    r.Function("ClearAniOnInterrupt", &LuaFunctionOf<&UIController::ClearAniOnInterrupt>);
    r.Function("SetControlClickEnabled", &LuaFunctionOf<&UIController::SetControlClickEnabled>);
    r.Function("SetControlClickDisabled", &LuaFunctionOf<&UIController::SetControlClickDisabled>);
    r.Function("SetControlDragEnabled", &LuaFunctionOf<&UIController::SetControlDragEnabled>);
    r.Function("SetControlDragDisabled", &LuaFunctionOf<&UIController::SetControlDragDisabled>);
    r.Function("SetControlPressEnabled", &LuaFunctionOf<&UIController::SetControlPressEnabled>);
    r.Function("SetControlPressDisabled", &LuaFunctionOf<&UIController::SetControlPressDisabled>);
    r.Function("SetControlDragPinchEnabled", &LuaFunctionOf<&UIController::SetControlDragPinchEnabled>);
    r.Function("SetControlDragPinchDisabled", &LuaFunctionOf<&UIController::SetControlDragPinchDisabled>);
    r.Function("SetDragFlag", &LuaFunctionOf<&UIController::SetDragFlag>);
    r.Function("DelDragFlag", &LuaFunctionOf<&UIController::DelDragFlag>);
    r.Function("SetDropFlag", &LuaFunctionOf<&UIController::SetDropFlag>);
    r.Function("DelDropFlag", &LuaFunctionOf<&UIController::DelDropFlag>);
    // One script name for two argument lists: startAni("open", f) reaches StartAni and runs with
    // sampleAtStart false, while startAni("open", f, true) reaches StartAniSampled.
    r.Function("startAni", &LuaOverloads<&StartAni, &StartAniSampled>);
    r.Function("SetImageSprite", &LuaFunctionOf<&UIController::SetImageSprite>);
    r.Function("SetRawImageTexture", &LuaFunctionOf<&UIController::SetRawImageTexture>);
    r.Function("CopyImageSprite", &LuaFunctionOf<&UIController::CopyImageSprite>);
    r.Function("SetImageSpriteFromServer", &LuaFunctionOf<&UIController::SetImageSpriteFromServer>);
    r.Function("SetRawImageFromServer", &LuaFunctionOf<&UIController::SetRawImageFromServer>);
    r.Function("SetRawImageUVRect", &LuaFunctionOf<&UIController::SetRawImageUVRect>);
    r.Function("SetRawImageUVScaleOffset", &LuaFunctionOf<&UIController::SetRawImageUVScaleOffset>);
    r.Function("SetImageRadialRate", &LuaFunctionOf<&UIController::SetImageRadialRate>);
    r.Function("ResetImageRadialRate", &LuaFunctionOf<&UIController::ResetImageRadialRate>);
    // Also chosen by the arguments: SetSliderValue(slider, 0.5) takes the form without a duration,
    // and SetSliderValue(slider, 0.5, 2) passes 2 as costTime.
    r.Function("SetSliderValue", &LuaOverloads<&SetSliderStepped, &SetSliderTimed>);
    r.Function("SetRateEffectValue", &LuaFunctionOf<&UIController::SetRateEffectValue>);
    r.Function("SetRateEffectValueWithoutUri", &LuaFunctionOf<&UIController::SetRateEffectValueWithoutUri>);
    r.Function("SetRenderMode", &LuaFunctionOf<&UIController::SetRenderMode>);
    r.Function("GetRenderMode", &LuaFunctionOf<&UIController::GetRenderMode>);
    r.Function("SetLayoutSize", &LuaFunctionOf<&UIController::SetLayoutSize>);
    r.Function("SetRoot", &LuaFunctionOf<&UIController::SetRoot>);
    r.Function("SetMovieRoot", &LuaFunctionOf<&UIController::SetMovieRoot>);
    r.Function("SetToAuxCam", &LuaFunctionOf<&UIController::SetToAuxCam>);
    r.Function("IsInAuxCam", &LuaFunctionOf<&UIController::IsInAuxCam>);
    r.Function("SetPosition", &LuaFunctionOf<&UIController::SetPosition>);
    r.Function("SetAbsPosition", &LuaFunctionOf<&UIController::SetAbsPosition>);
    r.Function("SetRotation", &LuaFunctionOf<&UIController::SetRotation>);
    r.Function("SetScale", &LuaFunctionOf<&UIController::SetScale>);
    r.Function("ScaleHideUI", &LuaFunctionOf<&UIController::ScaleHideUI>);
    r.Function("FindChild", &LuaFunctionOf<&UIController::FindChild>);
    r.Function("SetWidgetPosByXAlign", &LuaFunctionOf<&UIController::SetWidgetPosByXAlign>);
    // Assigning SortOrder goes through SetSortOrder, so any work done there also happens for
    // scripts.
    r.Var("SortOrder", &LuaGetter<&UIController::SortOrder>, &LuaSetter<&UIController::SetSortOrder>);
    // The canvas sizes name the same member for reading and writing, so assigning one does not go
    // through a separate setter method as SortOrder does.
    r.Var("CanvasWidth", &LuaGetter<&UIController::CanvasWidth>, &LuaSetter<&UIController::CanvasWidth>);
    r.Var("CanvasHeight", &LuaGetter<&UIController::CanvasHeight>, &LuaSetter<&UIController::CanvasHeight>);
    r.EndClass();
}
