#include "widgets/Quern_UI_TextNumberJumperWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "widgets/TextNumberJumper.h"

void Quern_UI_TextNumberJumperWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<Quern::UI::TextNumberJumper, Engine::Behaviour>("TextNumberJumper");
    r.EndClass();
}
