/*
 * Exposes NumberKeyboard to Lua as a Behaviour class whose script surface is a factory and the
 * call that sets the click callback, both bound without an adapter.
 */
#include "widgets/Quern_UI_NumberKeyboardWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/NumberKeyboard.h"

void Quern_UI_NumberKeyboardWrap::Register(Engine::LuaRegistrar& r) {
    using Quern::UI::NumberKeyboard;
    r.BeginClass<NumberKeyboard, Engine::Behaviour>("NumberKeyboard");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<NumberKeyboard>>);
    r.Function("SetClickCallback", &Engine::LuaFunctionOf<&NumberKeyboard::SetClickCallback>);
    r.EndClass();
}
