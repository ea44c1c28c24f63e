/*
 * Exposes TextNumberJumper to Lua as a Behaviour class: a factory, two calls that set the value,
 * and the JumpDuration field, which is registered by name alone while the calls carry bound
 * functions.
 */
#include "widgets/Quern_UI_TextNumberJumperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/TextNumberJumper.h"

void Quern_UI_TextNumberJumperWrap::Register(Engine::LuaRegistrar& r) {
    using Quern::UI::TextNumberJumper;
    r.BeginClass<TextNumberJumper, Engine::Behaviour>("TextNumberJumper");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<TextNumberJumper>>);
    r.Function("SetValue", &Engine::LuaFunctionOf<&TextNumberJumper::SetValue>);
    r.Function("SetValueBeginToEnd", &Engine::LuaFunctionOf<&TextNumberJumper::SetValueBeginToEnd>);
    r.Field("JumpDuration");
    r.EndClass();
}
