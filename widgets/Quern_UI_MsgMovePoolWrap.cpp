#include "widgets/Quern_UI_MsgMovePoolWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "widgets/MsgMovePool.h"

void Quern_UI_MsgMovePoolWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<Quern::UI::MsgMovePool, Engine::Behaviour>("MsgMovePool");
    r.EndClass();
}
