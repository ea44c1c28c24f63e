#pragma once

#include <lua.hpp>

namespace Engine {

// Script functions of readers: `_rmessage_new`, `_rmessage_delete` and the `_rmessage_*` value readers.
class ProtobufReaderWrap {
public:
    static const luaL_Reg functions[];
};

} // namespace Engine
