/*
 * Binds AnimationClip to Lua under its Object base. Scripts see the events as a list of separate
 * AnimationEvent objects, so editing one changes the clip only after the list is assigned back or
 * the event is passed to AddEvent.
 */
#include "engine/anim/lua/Engine_AnimationClipWrap.h"

#include "engine/assets/AnimationClip.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>
#include <vector>

namespace Engine {

namespace {

using C = AnimationClip;

// Events are values: reading gives copies; assigning a list replaces them all.
std::vector<std::shared_ptr<AnimationEvent>> GetEvents(C* self) {
    std::vector<std::shared_ptr<AnimationEvent>> out;
    for (const auto& e : self->Events()) {
        out.push_back(std::make_shared<AnimationEvent>(e));
    }
    return out;
}
void SetEvents(C* self, std::vector<std::shared_ptr<AnimationEvent>> value) {
    std::vector<AnimationEvent> events;
    for (const auto& e : value) {
        // Empty entries are dropped, so a list of three with one nil stores two events.
        if (e) {
            events.push_back(*e);
        }
    }
    self->SetEvents(events);
}
void AddEvent(C* self, std::shared_ptr<AnimationEvent> event) {
    // Checked here because AddEvent is bound as a free function, where a null `self` arrives as an
    // ordinary argument. A nil event, by contrast, is ignored.
    if (self == nullptr) {
        throw LuaException("attempt to call Engine.AnimationClip.AddEvent on a nil or destroyed object");
    }
    if (event) {
        self->AddEvent(*event);
    }
}

} // namespace

void Engine_AnimationClipWrap::Register(LuaRegistrar& r) {
    r.BeginClass<C, Object>("AnimationClip");
    r.Function("AddEvent", &LuaFunctionOf<&AddEvent>);
    // A null setter leaves the property without a write path from script, as with `isLooping`
    // below.
    r.Var("length", &LuaGetter<&C::length>, nullptr);
    r.Var("frameRate", &LuaGetter<&C::frameRate>, &LuaSetter<&C::frameRate>);
    r.Var("isLooping", &LuaGetter<&C::loop>, nullptr);
    r.Var("events", &LuaGetter<&GetEvents>, &LuaSetter<&SetEvents>);
    r.EndClass();
}

} // namespace Engine
