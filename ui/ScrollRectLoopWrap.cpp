#include "ui/ScrollRectLoopWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "ui/ScrollRectLoop.h"

namespace {

Engine::GameObject* GetTempNewCell(ScrollRectLoop* self) {
    return self->tempNewCell.Get();
}
void SetTempNewCell(ScrollRectLoop* self, Engine::GameObject* cell) {
    self->tempNewCell = cell;
}

} // namespace

void ScrollRectLoopWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using ValueEvent = Engine_Events_UIEventWrap<Vector2>;
    r.BeginClass<ScrollRectLoop, Behaviour>("ScrollRectLoop");
    r.Var("tempNewCell", &LuaGetter<&GetTempNewCell>, &LuaSetter<&SetTempNewCell>);
    r.Var("normalizedPosition", &LuaGetter<&ScrollRectLoop::normalizedPosition>,
          &LuaSetter<&ScrollRectLoop::setNormalizedPosition>);
    r.Var("onValueChanged", &LuaGetter<&ValueEvent::Of<&ScrollRectLoop::onValueChanged>>, nullptr);
    r.EndClass();
}
