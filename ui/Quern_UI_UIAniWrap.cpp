/*
 * Publishes UIAni to scripts: starting and stopping clips, and its two events as assignable
 * variables. Reading an event goes through the UIEvent binding for strings, while assigning one
 * goes through SetEvent, which is instantiated once for each event member.
 */
#include "ui/Quern_UI_UIAniWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "ui/UIAni.h"

namespace {

using Quern::UI::UIAni;
using TextEvent = Engine::UIEvent<std::string>;

// Assigning an event takes over its listeners; nil leaves none.
template <Quern::UI::UIAniEvent UIAni::*M> void SetEvent(UIAni* self, TextEvent* value) {
    TextEvent& event = self->*M;
    // Assigning an event to itself, as in ani.onFinish = ani.onFinish, is skipped. A null value
    // differs from the address of the event, so it gets past this test and is replaced by an empty
    // event.
    if (value != &event) {
        event = value != nullptr ? *value : TextEvent();
    }
}

} // namespace

void Quern_UI_UIAniWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::UI::UIAni;
    using Event = Engine_Events_UIEventWrap<std::string>;
    r.BeginClass<UIAni, Behaviour>("UIAni");
    r.Function("startAni", &LuaFunctionOf<&UIAni::startAni>);
    r.Function("startAniLoop", &LuaFunctionOf<&UIAni::startAniLoop>);
    r.Function("stopAni", &LuaFunctionOf<&UIAni::stopAni>);
    r.Var("onFinish", &LuaGetter<&Event::Of<&UIAni::onFinish>>, &LuaSetter<&SetEvent<&UIAni::onFinish>>);
    r.Var("onInterrupt", &LuaGetter<&Event::Of<&UIAni::onInterrupt>>,
          &LuaSetter<&SetEvent<&UIAni::onInterrupt>>);
    r.EndClass();
}
