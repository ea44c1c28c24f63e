/*
 * Binds AnimatorStateInfo to Lua as a read-only snapshot: the fields have getters and null
 * setters, and the two query methods compare hashes. A script that wants newer values has to ask
 * the animator for another snapshot.
 */
#include "engine/anim/lua/Engine_AnimatorStateInfoWrap.h"

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_AnimatorStateInfoWrap::Register(LuaRegistrar& r) {
    using I = AnimatorStateInfo;
    r.BeginClass<I>("AnimatorStateInfo");
    r.Function("IsName", &LuaFunctionOf<&I::IsName>);
    r.Function("IsTag", &LuaFunctionOf<&I::IsTag>);
    r.Var("fullPathHash", &LuaGetter<&I::fullPathHash>, nullptr);
    r.Var("shortNameHash", &LuaGetter<&I::shortNameHash>, nullptr);
    r.Var("tagHash", &LuaGetter<&I::tagHash>, nullptr);
    r.Var("normalizedTime", &LuaGetter<&I::normalizedTime>, nullptr);
    r.Var("length", &LuaGetter<&I::length>, nullptr);
    r.Var("speed", &LuaGetter<&I::speed>, nullptr);
    r.Var("loop", &LuaGetter<&I::loop>, nullptr);
    r.EndClass();
}

} // namespace Engine
