#pragma once

#include <lua.hpp>

namespace Engine {

// Script functions of patterns: `_pattern_new`, `_pattern_delete`, `_pattern_size`, `_pattern_pack` and
// `_pattern_unpack`.
class ProtobufPatternWrap {
public:
    static const luaL_Reg functions[];
};

} // namespace Engine
