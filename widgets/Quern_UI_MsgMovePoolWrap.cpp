/*
 * Exposes the MsgMovePool component to Lua with its message calls and settings, then registers the
 * cell type as a second class. Each class is closed before the next is opened.
 */
#include "widgets/Quern_UI_MsgMovePoolWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/MsgMoveCell.h"
#include "widgets/MsgMovePool.h"

void Quern_UI_MsgMovePoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::UI::MsgMovePool;
    r.BeginClass<MsgMovePool, Behaviour>("MsgMovePool");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<MsgMovePool>>);
    r.Function("ShowMsg", &LuaFunctionOf<&MsgMovePool::ShowMsg>);
    r.Function("ReturnCell", &LuaFunctionOf<&MsgMovePool::ReturnCell>);
    r.Field("Cell");
    r.Var("testMsgCount", &LuaGetter<&MsgMovePool::testMsgCount>, &LuaSetter<&MsgMovePool::testMsgCount>);
    r.Field("msgMaxCount");
    r.Field("cellHeight");
    r.Var("CanNext", &LuaGetter<&MsgMovePool::CanNext>, &LuaSetter<&MsgMovePool::CanNext>);
    r.EndClass();
    // MsgMoveCell gets a class entry under Behaviour but no factory or members of its own here.
    r.BeginClass<Quern::UI::MsgMoveCell, Behaviour>("MsgMoveCell");
    r.EndClass();
}
