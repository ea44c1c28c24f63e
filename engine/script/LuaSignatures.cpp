#include "engine/script/LuaSignatures.h"

#include <map>

namespace Engine {

namespace {

std::map<lua_CFunction, std::vector<LuaSignatures::Call>>& Table() {
    static std::map<lua_CFunction, std::vector<LuaSignatures::Call>> table;
    return table;
}

} // namespace

bool LuaSignatures::Add(lua_CFunction fn, std::vector<Call> calls) {
    Table().try_emplace(fn, std::move(calls));
    return true;
}

const std::vector<LuaSignatures::Call>* LuaSignatures::Find(lua_CFunction fn) {
    const auto it = Table().find(fn);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace Engine
