/*
 * Keeps two process-wide maps keyed by function pointer, one of call signatures and one of
 * unchecked twins. The first entry for a function wins; a later one for the same pointer is
 * ignored.
 */
#include "engine/script/LuaSignatures.h"

#include <map>

namespace Engine {

namespace {

// A function-local static is built on first use, so static initialisers in other files can add
// entries before main.
std::map<lua_CFunction, std::vector<LuaSignatures::Call>>& Table() {
    static std::map<lua_CFunction, std::vector<LuaSignatures::Call>> table;
    return table;
}

std::map<lua_CFunction, LuaSignatures::ArgumentTwin>& Twins() {
    static std::map<lua_CFunction, LuaSignatures::ArgumentTwin> twins;
    return twins;
}

} // namespace

bool LuaSignatures::AddArgumentTwin(lua_CFunction checked, ArgumentTwin twin) {
    Twins().try_emplace(checked, twin);
    return true;
}

const LuaSignatures::ArgumentTwin* LuaSignatures::FindArgumentTwin(lua_CFunction checked) {
    const auto it = Twins().find(checked);
    return it == Twins().end() ? nullptr : &it->second;
}

bool LuaSignatures::Add(lua_CFunction fn, std::vector<Call> calls) {
    Table().try_emplace(fn, std::move(calls));
    return true;
}

const std::vector<LuaSignatures::Call>* LuaSignatures::Find(lua_CFunction fn) {
    const auto it = Table().find(fn);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace Engine
