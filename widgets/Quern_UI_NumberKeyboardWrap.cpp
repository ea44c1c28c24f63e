#include "widgets/Quern_UI_NumberKeyboardWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "widgets/NumberKeyboard.h"

void Quern_UI_NumberKeyboardWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<Quern::UI::NumberKeyboard, Engine::Behaviour>("NumberKeyboard");
    r.EndClass();
}
