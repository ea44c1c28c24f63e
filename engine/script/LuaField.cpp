/*
 * Finds the component that a bound field accessor works on, and enters the accessors of the basic
 * value types before main. Nil and destroyed objects come back as null for the accessor to report,
 * while a value of the wrong class throws here.
 */
#include "engine/script/LuaField.h"

#include "engine/core/Component.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaObjectTranslator.h"

#include <cstdint>
#include <string>

namespace Engine::LuaBindDetail {

namespace {

// The value types of the run time itself; registered classes and enumerations enter their own.
[[maybe_unused]] const bool kRunTimeFieldTypes =
    kFieldType<bool> && kFieldType<int> && kFieldType<unsigned> && kFieldType<std::int64_t> &&
    kFieldType<std::uint64_t> && kFieldType<float> && kFieldType<double> && kFieldType<std::string> &&
    kFieldType<Vector3> && kFieldType<Quaternion> && kFieldType<Color>;

} // namespace

Component* FieldSelf(lua_State* L, int token) {
    // A matching token means the member lookup has already identified the object, so the nil test
    // and the field's own class test are skipped.
    const bool known = lua_touserdata(L, token) == &kKnownObject;
    const int type = lua_type(L, 1);
    if (!known && type == LUA_TNIL) {
        return nullptr;
    }
    LuaUserObject* u = known ? LuaKnownObject(L, 1) : LuaArgObject(L, 1, type);
    const auto* cls =
        static_cast<const LuaClassInfo*>(lua_touserdata(L, lua_upvalueindex(kFieldClassUpvalue)));
    if (u == nullptr || u->cls->kind != LuaClassInfo::Kind::EngineObject) {
        LuaObjectTranslator::ThrowType(L, 1, cls->name);
    }
    // Tested before `object` is used: that is a raw pointer and does not keep the component alive.
    if (u->Live() == nullptr) {
        return nullptr;
    }
    auto* self = dynamic_cast<Component*>(u->object);
    if (self == nullptr || (!known && !FieldOf(L).owns(*self))) {
        LuaObjectTranslator::ThrowType(L, 1, cls->name);
    }
    return self;
}

} // namespace Engine::LuaBindDetail
