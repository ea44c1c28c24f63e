/*
 * Binds the base loader class to Lua: Register names its methods, properties and events, and small
 * adapters stand in where a member needs special handling. A result read by a script goes from the
 * ResultObject getter, which only wraps a pointer to the loader's std::any, to
 * LuaType<LoaderResult>::Push, which finds the stored type and leaves one Lua value. No state is
 * kept here between calls; it belongs to the loader.
 */
#include "foundation/loaders/Quern_LoaderBaseWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFactory.h"

namespace {

using Quern::LoaderBase;

// A loader's result as scripts see it: engine objects by handle, a scene's file loader as a loader, bytes
// as a string, sprite sheets and clip sets as tables by name; anything else as nil.
struct LoaderResult {
    // Borrowed from the loader, not copied, so it must be pushed while that loader still exists.
    const std::any* value;
};

// Returns false with the stack untouched when the value has another type or holds a null map, so
// the caller can try the next type. On true, one new table is on top.
template <class T> bool PushSubAssets(lua_State* L, const std::any& value) {
    const auto* map = std::any_cast<std::shared_ptr<typename Quern::LoaderSubAssets<T>::Map>>(&value);
    if (map == nullptr || !*map) {
        return false;
    }
    lua_createtable(L, 0, static_cast<int>((*map)->size()));
    for (const auto& [name, asset] : **map) {
        Engine::LuaPushEngine<T>(L, asset.Get());
        lua_setfield(L, -2, name.c_str());
    }
    return true;
}

// The GetClone adapters are free functions taking a raw pointer, so null is caught here and the
// script gets an error that names the member.
LoaderBase& Self(LoaderBase* self, std::string_view member) {
    if (self == nullptr) {
        throw Engine::LuaException("attempt to call " + std::string(member) +
                                   " on a nil or destroyed object");
    }
    return *self;
}

Engine::GameObject* GetClone(LoaderBase* self) {
    return Self(self, "GetClone").GetClone();
}
Engine::GameObject* GetCloneUnder(LoaderBase* self, Engine::Transform* parent) {
    return Self(self, "GetClone").GetClone(parent);
}

// Reaches the factory slot that only Init fills on the C++ side.
struct FactorySlot : LoaderBase {
    static void Set(LoaderBase* self, std::shared_ptr<Quern::LoaderFactory> factory) {
        // Naming the member through a derived class meets the C++ rule for protected access, while
        // the resulting pointer still belongs to LoaderBase and so applies to a loader of any kind
        // without a cast.
        self->*(&FactorySlot::factory) = factory;
    }
};

LoaderResult ResultObject(LoaderBase* self) {
    return {&self->ResultObject};
}
// The loader is not looked at: the message is empty whatever its state, so it tells a script
// nothing about a failure.
std::optional<std::string> AsyncMessage(LoaderBase*) {
    return std::nullopt;
}

} // namespace

namespace Engine {

template <> struct LuaType<LoaderResult> {
    static void Push(lua_State* L, const LoaderResult& result) {
        const std::any& value = *result.value;
        // any_cast matches the exact stored type only, so a handle stored as Ref of a derived
        // class would miss this branch. An empty any misses them all and ends as nil.
        if (const auto* ref = std::any_cast<Ref<Object>>(&value)) {
            LuaPushEngine<Object>(L, ref->Get());
        } else if (const auto* loader = std::any_cast<std::shared_ptr<LoaderBase>>(&value)) {
            LuaPushPlain<LoaderBase>(L, *loader);
        } else if (const auto* bytes = std::any_cast<Quern::LoaderBytes::ByteArray>(&value);
                   bytes && *bytes) {
            // The explicit length keeps zero bytes inside the data. A null array has already
            // failed the condition above and becomes nil, while an empty one becomes an empty
            // string.
            lua_pushlstring(L, reinterpret_cast<const char*>((*bytes)->data()), (*bytes)->size());
        } else if (!PushSubAssets<Sprite>(L, value) && !PushSubAssets<AnimationClip>(L, value)) {
            lua_pushnil(L);
        }
    }
};

} // namespace Engine

void Quern_LoaderBaseWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<LoaderBase>("LoaderBase");
    r.Function("Init", &LuaFunctionOf<&LoaderBase::Init>);
    r.Function("AddCallback", &LuaFunctionOf<&LoaderBase::AddCallback>);
    r.Function("Load", &LuaFunctionOf<&LoaderBase::Load>);
    r.Function("GetClone", &LuaOverloads<&GetClone, &GetCloneUnder>);
    r.Function("Acitve", &LuaFunctionOf<&LoaderBase::Acitve>);
    r.Function("Dispose", &LuaFunctionOf<&LoaderBase::Dispose>);
    r.Function("ForceDispose", &LuaFunctionOf<&LoaderBase::ForceDispose>);
    r.Var("InitTiming", &LuaGetter<&LoaderBase::InitTiming>, &LuaSetter<&LoaderBase::InitTiming>);
    r.Var("FinishTiming", &LuaGetter<&LoaderBase::FinishTiming>, &LuaSetter<&LoaderBase::FinishTiming>);
    r.Var("factory", &LuaGetter<&LoaderBase::Factory>, &LuaSetter<&FactorySlot::Set>);
    r.Var("IsForceNew", &LuaGetter<&LoaderBase::IsForceNew>, &LuaSetter<&LoaderBase::IsForceNew>);
    r.Var("LastUsedTime", &LuaGetter<&LoaderBase::LastUsedTime>, &LuaSetter<&LoaderBase::LastUsedTime>);
    r.Var("Desc", &LuaGetter<&LoaderBase::Desc>, &LuaSetter<&LoaderBase::SetDesc>);
    r.Var("FinishUsedTime", &LuaGetter<&LoaderBase::FinishUsedTime>, nullptr);
    r.Var("ResultObject", &LuaGetter<&ResultObject>, nullptr);
    r.Var("IsLoadStarted", &LuaGetter<&LoaderBase::IsLoadStarted>, nullptr);
    r.Var("IsCompleted", &LuaGetter<&LoaderBase::IsCompleted>, nullptr);
    r.Var("IsDisposed", &LuaGetter<&LoaderBase::IsDisposed>, nullptr);
    r.Var("IsError", &LuaGetter<&LoaderBase::IsError>, nullptr);
    r.Var("AsyncMessage", &LuaGetter<&AsyncMessage>, nullptr);
    // Shares its getter with ResultObject, so both names read the same value.
    r.Var("AsyncResult", &LuaGetter<&ResultObject>, nullptr);
    r.Var("IsSuccess", &LuaGetter<&LoaderBase::IsSuccess>, nullptr);
    r.Var("Url", &LuaGetter<&LoaderBase::Url>, nullptr);
    r.Var("Progress", &LuaGetter<&LoaderBase::Progress>, nullptr);
    r.Var("RefCount", &LuaGetter<&LoaderBase::RefCount>, nullptr);
    r.Var("IsReadyDisposed", &LuaGetter<&LoaderBase::IsReadyDisposed>, nullptr);
    r.Event("SetDescEvent", &LuaEventGetter<&LoaderBase::SetDescEvent>,
            &LuaEventSetter<&LoaderBase::SetDescEvent>);
    r.Event("DisposeEvent", &LuaEventGetter<&LoaderBase::DisposeEvent>,
            &LuaEventSetter<&LoaderBase::DisposeEvent>);
    r.EndClass();
}
