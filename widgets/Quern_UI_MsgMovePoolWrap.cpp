#include "widgets/Quern_UI_MsgMovePoolWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "widgets/MsgMoveCell.h"
#include "widgets/MsgMovePool.h"

namespace {

Engine::GameObject* GetCell(const Quern::UI::MsgMovePool* self) {
    return self->Cell.Get();
}
void SetCell(Quern::UI::MsgMovePool* self, Engine::GameObject* cell) {
    self->Cell = cell;
}

} // namespace

void Quern_UI_MsgMovePoolWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::UI::MsgMovePool;
    r.BeginClass<MsgMovePool, Behaviour>("MsgMovePool");
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<MsgMovePool>>);
    r.Function("ShowMsg", &LuaFunctionOf<&MsgMovePool::ShowMsg>);
    r.Function("ReturnCell", &LuaFunctionOf<&MsgMovePool::ReturnCell>);
    r.Var("Cell", &LuaGetter<&GetCell>, &LuaSetter<&SetCell>);
    r.Var("testMsgCount", &LuaGetter<&MsgMovePool::testMsgCount>, &LuaSetter<&MsgMovePool::testMsgCount>);
    r.Var("msgMaxCount", &LuaGetter<&MsgMovePool::msgMaxCount>, &LuaSetter<&MsgMovePool::msgMaxCount>);
    r.Var("cellHeight", &LuaGetter<&MsgMovePool::cellHeight>, &LuaSetter<&MsgMovePool::cellHeight>);
    r.Var("CanNext", &LuaGetter<&MsgMovePool::CanNext>, &LuaSetter<&MsgMovePool::CanNext>);
    r.EndClass();
    r.BeginClass<Quern::UI::MsgMoveCell, Behaviour>("MsgMoveCell");
    r.EndClass();
}
